/*
 * Lists text entries under a search bar and passes a tapped one to the view model's command. The
 * list starts out bound to the view model's entries; ApplyFilter then switches it between that
 * live list and a copied selection of matches. Typing, the search button and changes to the
 * entries all lead to ApplyFilter, so the rows keep up with both the text and the data. The
 * toolbar item and the back button share one sign-out command, whose errors are reported on this
 * page.
 */
#include "pages/CellListPage.h"

#include <optional>
#include <utility>

#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "platform/core/Text.h"
#include "platform/rx/ObservableList.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/ToolbarItem.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;
using EntryCollection = platform::rx::ObservableList<std::string>;

namespace {

constexpr const char* StartSignOutOrigin = "CellListPage.SignOut";
constexpr double FilterHeight = 40;
constexpr double CellRowPadding = 5;

std::shared_ptr<ui::Cell> TextEntryCell() {
  auto label = std::make_shared<ui::Label>();
  label->SetVerticalTextAlignment(RoleValues::CellRowAlignment);
  // The path "." binds to the row's item itself, since an entry is a plain string with no property
  // to name.
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"."});
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(ui::Thickness(CellRowPadding));
  grid->Add(label);
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

std::shared_ptr<CellListPage> CellListPage::Create() {
  // The owner must exist before Connect, which calls shared_from_this to hand the page to the
  // error reporting.
  std::shared_ptr<CellListPage> page(new CellListPage());
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  page->Connect();
  return page;
}

void CellListPage::BuildLayout() {
  ui::RegisterCollectionType<EntryCollection>();
  SetBinding(TitleProperty, ui::Binding{"Title"});

  auto signOut = std::make_shared<ui::ToolbarItem>();
  signOut->SetText(TextResourceSet1::CellListToolbarText().value_or(""));
  signOut->SetIconImageSource(ui::ImageSource::FromFile(std::string(ImageNames::SignOut)));
  signOut->SetBinding(ui::ToolbarItem::CommandProperty, ui::Binding{"ShellFlagCommand"});
  AddToolbarItem(signOut);

  EntryFilterBar->SetPlaceholder(TextResourceSet1::CellListPlaceholderText().value_or(""));
  EntryFilterBar->SetHeightRequest(FilterHeight);
  EntryFilterBar->SetBinding(ui::InputView::TextProperty, ui::Binding{"FilterText"});

  auto note = std::make_shared<ui::Label>();
  note->SetText(TextResourceSet1::CellListEmptyText().value_or(""));
  note->SetFontSize(RoleValues::CellListNoteSize);
  note->SetFontAttributes(RoleValues::FormTitleAttributes);
  note->SetHorizontalOptions(LayoutValues::Centring);
  note->SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding{"IsEmpty"});

  EntryList->SetItemTemplate(ui::DataTemplate(TextEntryCell));
  EntryList->SetBinding(ui::ListView::ItemsSourceProperty, ui::Binding{"ActionEntries"});
  EntryList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding{"IsLoading"});

  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(EntryFilterBar);
  stack->Add(note);
  stack->Add(EntryList);
  SetContent(stack);
  EntryFilterBar->RegisterName("EntryFilterBar");
  EntryList->RegisterName("EntryList");
}

// The handlers die with the page, which owns the elements and the view model they follow.
void CellListPage::Connect() {
  connections_.push_back(EntryList->ItemTapped().Subscribe(
      [this](const ui::ItemTappedArgs& args) { OnEntryTapped(args); }));
  connections_.push_back(EntryFilterBar->TextChanged().Subscribe(
      [this](const ui::TextChangedArgs& args) { ApplyFilter(args.NewTextValue); }));
  connections_.push_back(EntryFilterBar->SearchButtonPressed().Subscribe(
      [this](const ui::SearchButtonPressedArgs&) { ApplyFilter(EntryFilterBar->Text()); }));
  // A sign-out that fails leaves the user signed in on this page, to be told here.
  connections_.push_back(
      PageErrors::Follow(ViewModel->ShellFlagCommand->Errors(), StartSignOutOrigin,
                         std::static_pointer_cast<CellListPage>(shared_from_this())));
  // A filter typed before the entries arrived applies to them too.
  connections_.push_back(ViewModel->ActionEntries->CollectionChanged().Subscribe(
      [this](const platform::rx::CollectionChangedArgs&) {
        // Matches are a copy and must be built anew when the entries change. Under a blank filter
        // the list shows the view model's own list, so there is nothing to rebuild.
        if (!platform::core::IsBlank(EntryFilterBar->Text())) ApplyFilter(EntryFilterBar->Text());
      }));
}

// Filtering is done at once, so it leaves the refreshing state alone: through its two-way
// binding, ending it would end the view model's loading while the entries are still on the way.
void CellListPage::ApplyFilter(const std::string& text) {
  if (platform::core::IsBlank(text)) {
    EntryList->SetItemsSource(ViewModel->ActionEntries);
  } else {
    std::vector<platform::core::Value> matches;
    for (const std::string& entry : ViewModel->ActionEntries->Items()) {
      // For the filter "NOR", the entries "North", "South" and "Norwich" leave "North" and
      // "Norwich". If nothing matches, the list is set to no rows.
      if (platform::core::ContainsIgnoreCase(entry, text)) matches.emplace_back(entry);
    }
    EntryList->SetItems(std::move(matches));
  }
}

void CellListPage::OnEntryTapped(const ui::ItemTappedArgs& args) {
  // A row that holds no entry opens nothing.
  if (args.Item.Is<std::string>()) {
    // The selection is set inside the gate, so a second tap that the gate turns away cannot
    // replace the entry being opened. The lambda borrows args by reference and is valid only while
    // this handler runs.
    opening_.Open([&] {
      ViewModel->SetSelectedEntry(args.Item.As<std::string>());
      return ViewModel->ChooseCommand->Execute().Launch();
    });
  }
  // Cleared after every tap, whether or not it opened something, so that no row stays highlighted
  // and the same row can be chosen again.
  EntryList->SetSelectedItem(platform::core::Value());
}

// Returning true marks the press as handled, so the default back navigation does not run. The
// command is only launched here, not awaited; if it fails, the error reaches the handler that
// Connect set up.
bool CellListPage::OnBackButtonPressed() {
  ViewModel->ShellFlagCommand->Execute().Launch();
  return true;
}

}  // namespace velkaro
