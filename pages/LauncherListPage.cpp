/*
 * Shows one level of stored events in a list and opens the page that belongs to a tapped event.
 * Search text goes from the bar to the view model, and the list is bound to the view model's
 * FilteredEvents, so no filtering happens here. A tap passes through OnItemTapped and the opening
 * gate to OpenEntry, which asks PageFor for the next page and pushes it. The event handlers hold
 * the page weakly, so a call that comes after its end does nothing.
 */
#include "pages/LauncherListPage.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "pages/EventImageConverter.h"
#include "pages/PageErrors.h"
#include "pages/TenTabPage.h"
#include "pages/views/ImageNames.h"
#include "pages/views/LayoutValues.h"
#include "pages/views/StyleKeys.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/DataTemplate.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/RecordBinding.h"
#include "platform/ui/StackLayout.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "util/LocalTimeConverter.h"
#include "util/ValueFormats.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;
using EventPtr = StoreQueryViewModel::EventPtr;

namespace {

constexpr double LauncherCellPadding = 5;
// Rows 0 to 4; it has to exceed the highest Row used in the cell parts below.
constexpr int LauncherCellRows = 5;
// Shared by the detached opening and the report of its failure.
constexpr std::string_view TapOrigin = "LauncherListPage.OnLauncherItemTapped";

// A label's bound property and its place in the cell grid. Row comes before Column here, the
// reverse of the order Grid::Add takes, so AddLabel swaps them.
struct CellPart {
  std::string_view Path;
  int Row;
  int Column;
  int ColumnSpan;
};

// Column 0 holds the kind's image over three rows; columns 2-5 of row 1 stay empty.
constexpr CellPart FirstText{"DisplayText", 0, 2, 4};
constexpr CellPart SecondText{"KindText", 0, 6, 4};
constexpr CellPart DateText{"Date1", 1, 6, 4};
// The first text spans 7 columns from column 2, that is 2 to 8, which leaves column 9 of row 2 for
// the status image. The other two span 8 and reach column 9.
constexpr CellPart Texts[] = {{"Text1", 2, 2, 7}, {"RelatedText", 3, 2, 8}, {"Status", 4, 2, 8}};

// Overwrites the path of the binding it is given with the part's own, so callers fill in only the
// mode, converter and format.
void AddLabel(ui::Grid& grid, const CellPart& part, ui::Binding binding) {
  auto label = std::make_shared<ui::Label>();
  binding.Path = std::string(part.Path);
  label->SetBinding(ui::Label::TextProperty, std::move(binding));
  grid.Add(label, part.Column, part.Row, part.ColumnSpan, 1);
}

// The converter turns the bound value into an image source; one converter serves both the Kind and
// the Status image.
void AddImage(ui::Grid& grid, std::string path, int column, int row, int columnSpan, int rowSpan,
              const std::shared_ptr<const ui::IValueConverter>& images) {
  auto image = std::make_shared<ui::Image>();
  image->SetBinding(ui::Image::SourceProperty,
                    ui::Binding(std::move(path), ui::BindingMode::OneWay, images));
  grid.Add(image, column, row, columnSpan, rowSpan);
}

// Builds the view of one row, whose paths are resolved against the row's event. Both converters
// are passed in and shared by the cells. Only the date needs one among the labels: it is converted
// to local time first and then formatted.
std::shared_ptr<ui::Cell> EventCell(const std::shared_ptr<const ui::IValueConverter>& localTime,
                                    const std::shared_ptr<const ui::IValueConverter>& images) {
  auto grid = std::make_shared<ui::Grid>();
  grid->SetPadding(ui::Thickness(LauncherCellPadding));
  grid->SetRowDefinitions(std::vector<ui::GridLength>(LauncherCellRows, LayoutValues::FieldRow));
  AddImage(*grid, "Kind", 0, 0, 2, 3, images);
  AddLabel(*grid, FirstText, ui::Binding());
  AddLabel(*grid, SecondText, ui::Binding());
  AddLabel(
      *grid, DateText,
      ui::Binding({}, ui::BindingMode::OneWay, localTime, {}, std::string(CellDateTimeFormat)));
  AddLabel(*grid, Texts[0], ui::Binding());
  // Fills the slot that the first text leaves free. Status appears twice in a cell, here as an
  // image and in row 4 as text.
  AddImage(*grid, "Status", 9, 2, 1, 1, images);
  AddLabel(*grid, Texts[1], ui::Binding());
  AddLabel(*grid, Texts[2], ui::Binding());
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(grid);
  return cell;
}

}  // namespace

// Only stores its arguments. The handlers need shared_from_this, which works only once a shared
// pointer owns the page, so wiring is left to Create.
LauncherListPage::LauncherListPage(std::shared_ptr<StoreQueryViewModel> viewModel,
                                   std::shared_ptr<ICurrentContextService> contextService)
    : ContextService(std::move(contextService)), ViewModel(std::move(viewModel)) {}

std::shared_ptr<LauncherListPage> LauncherListPage::Create(
    std::shared_ptr<StoreQueryViewModel> viewModel,
    std::shared_ptr<ICurrentContextService> contextService) {
  // The events reach the cells as records inside the view model's list.
  ui::RegisterRecordType<EventRecord>();
  ui::RegisterCollectionType<StoreQueryViewModel::EventList>();

  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<LauncherListPage> page(
      new LauncherListPage(std::move(viewModel), std::move(contextService)));
  page->SetBindingContext(page->ViewModel);
  page->BuildLayout();
  // Comes last, since it needs the page to be owned by a shared pointer already.
  page->Wire();
  return page;
}

void LauncherListPage::BuildLayout() {
  SetBinding(TitleProperty, ui::Binding("Title"));
  // Has to be added before the item template is made, because FindConverter looks it up under this
  // key.
  Resources().Add(std::string(StyleKeys::LocalTimeConverter),
                  std::make_shared<LocalTimeConverter>());

  LauncherFilterBar->SetPlaceholder(Text(&TextResourceSet1::LauncherPlaceholderText));
  // Shown at first, unlike the status tile's flag: the user came to find an event.
  LauncherFilterBar->SetIsVisible(!LayoutValues::FlagInitiallyVisible);
  LauncherFilterBar->SetHeightRequest(FilterHeight);

  // No fixed height is set, so with uneven rows each cell is as high as its content needs.
  LauncherList->SetRowHeight(-1);
  LauncherList->SetHasUnevenRows(true);
  LauncherList->SetIsPullToRefreshEnabled(true);
  LauncherList->SetBinding(ui::ListView::ItemsSourceProperty, ui::Binding("FilteredEvents"));
  // A pull runs the view model's command and the indicator follows IsRefreshing, so the view model
  // has to clear that flag when a refresh ends.
  LauncherList->SetBinding(ui::ListView::RefreshCommandProperty, ui::Binding("RefreshCommand"));
  LauncherList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding("IsRefreshing"));
  // Both converters are obtained once and captured, so making a cell needs neither a lookup nor
  // the page.
  LauncherList->SetItemTemplate(
      ui::DataTemplate([localTime = FindConverter(StyleKeys::LocalTimeConverter),
                        images = std::make_shared<const EventImageConverter>()] {
        return EventCell(localTime, images);
      }));

  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(LauncherFilterBar);
  stack->Add(LauncherList);
  SetContent(stack);
  LauncherFilterBar->RegisterName(FilterName);
  LauncherList->RegisterName(ListName);
}

// The page owns the controls and the controls own these handlers, so a shared pointer in a handler
// would form a cycle and keep the page alive.
void LauncherListPage::Wire() {
  const std::weak_ptr<LauncherListPage> weak =
      std::static_pointer_cast<LauncherListPage>(shared_from_this());
  itemTapped_ = LauncherList->ItemTapped().Subscribe([weak](const ui::ItemTappedArgs& args) {
    if (const auto page = weak.lock()) page->OnItemTapped(args);
  });
  textChanged_ =
      LauncherFilterBar->TextChanged().Subscribe([weak](const ui::TextChangedArgs& args) {
        if (const auto page = weak.lock()) page->ViewModel->SearchText.Set(args.NewTextValue);
      });
  AddToolbarItem(std::make_shared<ui::ToolbarItem>(Text(&TextResourceSet1::LauncherSearchItemText),
                                                   std::string(ImageNames::Search), [weak] {
                                                     if (const auto page = weak.lock())
                                                       page->ToggleSearch();
                                                   }));
}

// Flips the bar first and then tests the new state: if it is now visible there is nothing to
// clear.
void LauncherListPage::ToggleSearch() {
  LauncherFilterBar->SetIsVisible(!LauncherFilterBar->IsVisible());
  if (LauncherFilterBar->IsVisible()) return;
  LauncherFilterBar->SetText({});
  // Set directly as well, so that clearing the search does not depend on the bar raising a text
  // change.
  ViewModel->SearchText.Set(std::string());
}

// Only events open anything; the selection is cleared either way.
void LauncherListPage::OnItemTapped(const ui::ItemTappedArgs& args) {
  if (!args.Item.Is<EventPtr>()) {
    LauncherList->SetSelectedItem(platform::core::Value());
    return;
  }
  const std::weak_ptr<LauncherListPage> weak =
      std::static_pointer_cast<LauncherListPage>(shared_from_this());
  // The callable refers to local variables and to args, so it may run only during this call.
  // OpenEntry takes its own copies and can go on after the handler has returned.
  opening_.OpenDetached([&] { return OpenEntry(weak, args.Item.As<EventPtr>()); },
                        std::string(TapOrigin));
}

// A note opens nothing, nor does an entity event whose entity this level does not list.
std::shared_ptr<ui::Page> LauncherListPage::PageFor(const EventPtr& event) const {
  if (event->Kind == EventKind::NoteEvent) return nullptr;
  if (event->Kind != EventKind::EntityEvent) {
    // The new level gets all events and not the filtered ones, so a search active on this level
    // does not narrow the next.
    return Create(StoreQueryViewModel::Create(event, ViewModel->AllEvents()), ContextService);
  }
  std::vector<TenTabPage::RecordPtr> entities;
  // Collects the entities in the order shown, under the current search. An event whose entity no
  // longer exists is skipped, and two events with the same entity add it twice.
  for (const EventPtr& listed : ViewModel->FilteredEvents.Get()->Items()) {
    if (auto entity = listed->Entity.lock()) entities.push_back(std::move(entity));
  }
  // Matches by reference value and takes the first hit, so a repeated entity opens at its first
  // position.
  const auto target = std::find_if(entities.begin(), entities.end(),
                                   [&](const auto& entity) { return entity->Ref4 == event->Ref1; });
  if (target == entities.end()) return nullptr;
  // Copied out first, because target points into the vector that the next statement moves away.
  TenTabPage::RecordPtr selected = *target;
  return TenTabPage::Create(ContextService ? ContextService->Current() : nullptr,
                            std::move(entities), std::move(selected), 0);
}

// The tapped row stays selected until the next page is shown.
Task<> LauncherListPage::OpenEntry(std::weak_ptr<LauncherListPage> weak, EventPtr event) {
  std::exception_ptr failure;
  try {
    // Starts as a finished task, so the await below passes straight through when the page is gone
    // or PageFor returns null.
    Task<> push = Task<>::Completed();
    if (const auto page = weak.lock()) {
      if (auto next = page->PageFor(event))
        push = page->GetNavigation().Push(std::move(next), true);
    }
    co_await push;
  } catch (...) {
    // Awaiting is not allowed inside a catch handler, so the failure is kept until the selection
    // has been cleared.
    failure = std::current_exception();
  }
  // Locked anew, since the page may have gone during the push. This runs after a failure too, so
  // the row does not stay selected.
  if (const auto page = weak.lock()) page->LauncherList->SetSelectedItem(platform::core::Value());
  if (failure) co_await PageErrors::Report(failure, std::string(TapOrigin), weak.lock());
}

}  // namespace velkaro
