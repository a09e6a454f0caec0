#include "pages/CellListPageB.h"

#include <fmt/format.h>

#include <string>

#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "platform/locator/DebugOutput.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordBinding.h"

namespace velkaro {

namespace ui = platform::ui;
using SubjectPtr = StoreBackedViewModel::SubjectPtr;

namespace {

const ui::Thickness RowPaddingB(20, 5, 5, 5);

std::shared_ptr<ui::Cell> RecordCell() {
  auto label = std::make_shared<ui::Label>();
  label->SetVerticalTextAlignment(RoleValues::CellRowAlignment);
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"DisplayText"});
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(RowPaddingB);
  grid->Add(label, 0, 0);
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

std::shared_ptr<CellListPageB> CellListPageB::Create() {
  std::shared_ptr<CellListPageB> page(new CellListPageB());
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  // The handler dies with the page, which owns the list.
  page->recordTapped_ = page->RecordList->ItemTapped().Subscribe(
      [raw = page.get()](const ui::ItemTappedArgs& args) { raw->OnRecordTapped(args); });
  // A subject that does not open is told on this page.
  page->openErrors_ = PageErrors::Follow(page->ViewModel->OpenItemCommand()->Errors(),
                                         "CellListPageB.OpenSubject", page);
  return page;
}

void CellListPageB::BuildLayout() {
  ui::RegisterRecordType<TextMappedRecord>();
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});

  RecordList->SetItemTemplate(ui::DataTemplate(RecordCell));
  // The view model offers its list by reference; the alias keeps the view model with it.
  RecordList->SetItemsSource(std::shared_ptr<const platform::rx::ObservableList<SubjectPtr>>(
      ViewModel, &ViewModel->Items()));
  SetContent(RecordList);
  RecordList->RegisterName("RecordList");
}

void CellListPageB::OnRecordTapped(const ui::ItemTappedArgs& args) {
  // A row that holds no subject opens nothing.
  if (args.Item.Is<std::shared_ptr<TextMappedRecord>>()) {
    const SubjectPtr subject = args.Item.As<std::shared_ptr<TextMappedRecord>>();
    platform::locator::DebugOutput::WriteLine(
        fmt::format("Subject tapped: {} {}", subject->Number64, subject->DisplayText()));
    opening_.Open([&] { return ViewModel->OpenItemCommand()->Execute(subject).Launch(); });
  }
  RecordList->SetSelectedItem(platform::core::Value());
}

}  // namespace velkaro
