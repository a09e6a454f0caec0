/*
 * Builds a carousel from a table of categories, all reading one shared view model, and runs the
 * actions of its toolbar. Create sets the page up in a fixed order: the subscription to record
 * resets, the first load, the categories, then the toolbar. The longer actions are static
 * coroutines that take the page weakly and lock it again after a wait, so a pending sheet or load
 * does not keep a closed page alive. They gather a failure in the same way and hand it to
 * PageErrors. Notification targets are followed only between OnAppearing and OnDisappearing.
 */
#include "pages/DashboardCarouselPage.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "pages/ButtonListPage.h"
#include "pages/PageErrors.h"
#include "pages/ReactiveListPage.h"
#include "pages/views/ImageNames.h"
#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/rx/CollectionChange.h"
#include "platform/ui/Application.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/ToolbarItem.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "server/IShellStateService.h"
#include "server/ISyncCoordinator.h"
#include "server/records/RightId.h"
#include "util/IAppPages.h"
#include "util/INotificationTargetSource.h"
#include "util/NotificationActions.h"
#include "viewmodels/dashboard/ConditionACountItem.h"
#include "viewmodels/dashboard/ConditionBCountItem.h"
#include "viewmodels/dashboard/ConditionCCountItem.h"
#include "viewmodels/dashboard/DateAgeItem.h"
#include "viewmodels/dashboard/DayCountLimitItem.h"
#include "viewmodels/dashboard/DayCountRangeItem.h"
#include "viewmodels/dashboard/MissingEventKeyItem.h"
#include "viewmodels/dashboard/SettingDashboardItem.h"
#include "viewmodels/dashboard/SortedRecordsItem.h"
#include "viewmodels/dashboard/SortedRecordsLayoutItem.h"
#include "viewmodels/dashboard/StaleEventItem.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;
using Source = std::shared_ptr<StoreJoinViewModel>;
using Texts = TextResourceSet1;

namespace {

constexpr std::string_view UnfinishedSyncText = "The synchronisation did not finish.";

// Made and Created give both kinds of item, those with a public constructor and those with a
// Create function, the same signature, so one table column can point to either.
template <class Item>
std::shared_ptr<DashboardItemBase> Made(const Source& source) {
  return std::make_shared<Item>(source);
}
template <class Item>
std::shared_ptr<DashboardItemBase> Created(const Source& source) {
  return Item::Create(source);
}

// The categories in the order of the carousel and of the category sheet.
const struct {
  // Without a value the category is shown to everyone; otherwise the user must hold this right.
  std::optional<RightId> Right;
  std::shared_ptr<DashboardItemBase> (*Make)(const Source&);
} CategoryTable[] = {
    {RightId::HeatAlerts, &Made<SortedRecordsItem>},
    {RightId::HealthAlerts, &Made<SortedRecordsLayoutItem>},
    {RightId::Launcher, &Made<StaleEventItem>},
    {std::nullopt, &Made<TitledDashboardItem>},
    {std::nullopt, &Created<DayCountLimitItem>},
    {std::nullopt, &Created<DayCountRangeItem>},
    {std::nullopt, &Created<DateAgeItem>},
    {std::nullopt, &Created<SettingDashboardItem>},
    {std::nullopt, &Made<ConditionCCountItem>},
    {std::nullopt, &Made<ConditionACountItem>},
    {std::nullopt, &Made<ConditionBCountItem>},
    {std::nullopt, &Made<MissingEventKeyItem>},
};

// The names of the record source's sort modes, by mode.
std::optional<std::string> (*const SortModeNames[])() = {
    &Texts::SortByNumberText,       &Texts::SortBySubjectText,      &Texts::SortByStatusDateText,
    &Texts::SortByKindText,         &Texts::SortBySecondNumberText, &Texts::SortByAgeText,
    &Texts::SortByCategoryDateText, &Texts::SortByPlannedDateText,  &Texts::SortByLastEventText,
    &Texts::SortByClosingDateText,  &Texts::SortByStartText,
};

// The position of the answer among the choices; none for cancel, a dismissed sheet or any
// other text.
std::optional<std::size_t> Chosen(const std::optional<std::string>& answer,
                                  const std::vector<std::string>& choices) {
  // The sheet answers with the text of the choice, so the position is found by comparing texts.
  // With equal texts the first one wins. For the choices A, B, C the answer C gives 2, and the
  // cancel text gives none unless a choice reads the same.
  if (!answer) return std::nullopt;
  const auto found = std::find(choices.begin(), choices.end(), *answer);
  if (found == choices.end()) return std::nullopt;
  return static_cast<std::size_t>(found - choices.begin());
}

}  // namespace

// Null rights become an empty set, so rights_ is never null and can be used without a check. The
// members are initialised in the order of their declaration, which is why MakeViewModel may
// already use the tracker.
DashboardCarouselPage::DashboardCarouselPage(std::shared_ptr<const RightsSet> rights)
    : rights_(rights ? std::move(rights) : std::make_shared<const RightsSet>()),
      ViewModel(MakeViewModel()) {}

std::shared_ptr<StoreJoinViewModel> DashboardCarouselPage::MakeViewModel() {
  tracker_.Begin();
  return StoreJoinViewModel::Create();
}

// Covers a page that goes without an explicit Dispose; after one, this call does nothing.
DashboardCarouselPage::~DashboardCarouselPage() { Dispose(); }

std::shared_ptr<DashboardCarouselPage> DashboardCarouselPage::Create(
    std::shared_ptr<const RightsSet> rights) {
  // The constructor is private, so make_shared cannot reach it. What needs Weak, such as the
  // toolbar, has to wait until this shared owner exists.
  std::shared_ptr<DashboardCarouselPage> page(new DashboardCarouselPage(std::move(rights)));
  // Each load replaces the records in one reset.
  page->recordsReset_ = page->ViewModel->Records().CollectionChanged().Subscribe(
      [raw = page.get()](const platform::rx::CollectionChangedArgs& args) {
        if (args.Action == platform::rx::CollectionAction::Reset) {
          raw->tracker_.Count(static_cast<int32_t>(raw->ViewModel->Records().Count()));
        }
      });
  // Started after the subscription above, so that the reset of the first load is counted too.
  platform::async::Detach(Load(page), "DashboardCarouselPage.Load");
  page->tracker_.End();
  page->AddCategories();
  page->AddToolbarItems();
  page->tracker_.Complete();
  return page;
}

// Works only while a shared owner exists, so it must not be called from the constructor or the
// destructor.
std::weak_ptr<DashboardCarouselPage> DashboardCarouselPage::Weak() {
  return std::static_pointer_cast<DashboardCarouselPage>(shared_from_this());
}

void DashboardCarouselPage::AddCategories() {
  for (const auto& entry : CategoryTable) {
    // Without the right neither the item nor its page is made, so the category is missing from the
    // carousel and from the category sheet alike.
    if (entry.Right && !rights_->HasRight(*entry.Right)) continue;
    Category category{entry.Make(ViewModel), nullptr};
    category.Page = ReactiveListPageB::Create(category.Item);
    // An entry without a right compares unequal to each right, so only the two guarded entries set
    // these pages. They stay null if the right is missing.
    if (entry.Right == RightId::HeatAlerts) firstRightPage_ = category.Page;
    if (entry.Right == RightId::HealthAlerts) secondRightPage_ = category.Page;
    Add(category.Page);
    // Kept in the same order as the children, since ShowCategories uses a position in this list to
    // pick the page.
    categories_.push_back(std::move(category));
  }
}

void DashboardCarouselPage::AddToolbarItems() {
  // The page owns its toolbar items, so their actions hold it weakly; a shared capture would form
  // a cycle that never frees the page.
  const auto weak = Weak();
  const auto item = [](std::string text, std::string_view icon, std::function<void()> action,
                       ui::ToolbarItemOrder order, int priority) {
    return std::make_shared<ui::ToolbarItem>(std::move(text), std::string(icon), std::move(action),
                                             order, priority);
  };
  AddToolbarItem(item(
      Text(&Texts::DashboardOptionsItemText), ImageNames::Options,
      [weak] {
        if (const auto page = weak.lock()) page->ShowOptions();
      },
      ui::ToolbarItemOrder::Default, 1));
  AddToolbarItem(item(
      Text(&Texts::SortOrderText), ImageNames::SortOrder,
      [weak] {
        platform::async::Detach(ChooseSortOrder(weak), "DashboardCarouselPage.ChooseSortOrder");
      },
      ui::ToolbarItemOrder::Default, 2));
  AddToolbarItem(item(
      Text(&Texts::SearchText), ImageNames::Search,
      [weak] { OpenOnce(weak, &OpenSearch, "DashboardCarouselPage.OpenSearch"); },
      ui::ToolbarItemOrder::Default, 3));
  AddToolbarItem(item(
      Text(&Texts::DashboardSubjectsItemText), ImageNames::Subjects,
      [weak] { OpenOnce(weak, &OpenButtonList, "DashboardCarouselPage.OpenButtonList"); },
      ui::ToolbarItemOrder::Primary, 4));
}

void DashboardCarouselPage::Dispose() {
  // Both the owner and the destructor may call this; the flag lets the view model be disposed just
  // once.
  if (disposed_) return;
  disposed_ = true;
  ViewModel->Dispose();
}

void DashboardCarouselPage::OnAppearing() {
  CarouselPage::OnAppearing();
  const auto weak = Weak();
  // The title is read anew at each appearance, so a workspace that changed in the meantime shows
  // its current name.
  platform::async::MainLoop::Instance().Post([weak] {
    if (const auto page = weak.lock()) page->UpdateTitle();
  });
  if (auto* source = CurrentNotificationTargetSource()) {
    // Targets come on the thread that publishes them; the carousel is touched on the main one.
    notificationTarget_ = source->PendingNotificationAction().Subscribe(
        [weak](const std::optional<std::string>& target) {
          platform::async::MainLoop::Instance().Post([weak, target] {
            if (const auto page = weak.lock()) page->OnNotificationTarget(target);
          });
        });
  }
  tracker_.Appearing(0);
}

void DashboardCarouselPage::OnDisappearing() {
  CarouselPage::OnDisappearing();
  // A target published while the page is hidden no longer reaches it. One that was already posted
  // to the main loop still arrives and is stopped by the IsShown check.
  notificationTarget_.Disconnect();
  tracker_.Disappearing();
}

void DashboardCarouselPage::UpdateTitle() {
  // This runs as a posted call with no caller to catch an error, so a failure is reported here and
  // the old title stays.
  try {
    const auto shell = platform::locator::Locator::Current().GetService<IShellStateService>();
    const auto workspace = shell ? shell->Workspace() : std::nullopt;
    // No shell service, no workspace and a workspace without a name all lead to an empty title.
    SetTitle(workspace ? workspace->DisplayName.value_or("") : std::string());
  } catch (...) {
    platform::async::Detach(
        PageErrors::Report(std::current_exception(), "DashboardCarouselPage.UpdateTitle"),
        "DashboardCarouselPage.UpdateTitle");
  }
}

// The third target, an unknown one and none are the menu's or nobody's. A target whose turn comes
// once a page went over the dashboard, or a new main page replaced it, waits for the page that
// shows, as one published then does.
void DashboardCarouselPage::OnNotificationTarget(const std::optional<std::string>& target) {
  if (!IsShown()) return;
  std::shared_ptr<ReactiveListPageB> child;
  // An absent target equals neither text and ends in the last branch, which leaves the pending
  // value untouched.
  if (target == NotificationActions::Heat.Target) {
    child = firstRightPage_;
  } else if (target == NotificationActions::Health.Target) {
    child = secondRightPage_;
  } else {
    return;
  }
  // Without the category's right the carousel keeps its current child.
  if (child) SetCurrentPage(child);
  ui::Navigation& navigation = GetNavigation();
  // Pages pushed over the dashboard would hide the selected child, so they are popped; with an
  // empty stack there is nothing to pop.
  if (!navigation.NavigationStack().empty()) {
    platform::async::Detach(navigation.PopToRoot(), "DashboardCarouselPage.OnNotificationTarget");
  }
  // Marks the target as used, so the next appearance does not follow it again. This also happens
  // when the right is missing and the child did not change. The empty value may come back through
  // this page's own subscription, where it ends in the branch that returns.
  if (auto* source = CurrentNotificationTargetSource())
    source->PendingNotificationAction().OnNext(std::nullopt);
}

void DashboardCarouselPage::ShowOptions() {
  const auto weak = Weak();
  platform::dialogs::ActionSheetConfig sheet;
  sheet.SetTitle(Text(&Texts::OptionsTitleText))
      .SetCancel(Text(&Texts::CancelText))
      .SetUseBottomSheet(true)
      .Add(
          Text(&Texts::SynchroniseText),
          [weak] {
            platform::async::Detach(SynchroniseNow(weak), "DashboardCarouselPage.SynchroniseNow");
          },
          std::string(ImageNames::Refresh))
      .Add(
          Text(&Texts::CategoriesText),
          [weak] {
            // Posted, so that the second sheet opens in a later turn of the main loop and not from
            // within the action of the first one.
            platform::async::MainLoop::Instance().Post([weak] {
              platform::async::Detach(ShowCategories(weak), "DashboardCarouselPage.ShowCategories");
            });
          },
          std::string(ImageNames::Categories));
  platform::dialogs::DialogService::Instance().ActionSheet(std::move(sheet));
}

// The sheet on the page, which the wait does not keep; none once the page has gone.
Task<std::optional<std::string>> DashboardCarouselPage::Ask(
    const std::weak_ptr<DashboardCarouselPage>& weak, std::string title,
    std::vector<std::string> choices) {
  // This is a plain function and not a coroutine on purpose of the lifetime: the local owner ends
  // at the return, whereas a coroutine's frame would hold the page until the user answers.
  const auto page = weak.lock();
  if (!page) return Task<std::optional<std::string>>::FromResult(std::nullopt);
  return page->DisplayActionSheet(std::move(title), Text(&Texts::CancelText), std::nullopt,
                                  std::move(choices));
}

// A failing first load would leave an empty dashboard that reads as "no records".
Task<> DashboardCarouselPage::Load(std::weak_ptr<DashboardCarouselPage> weak) {
  // C++ allows no co_await inside a catch block, so the exception is kept here and reported after
  // it. The other coroutines of this page do the same.
  std::exception_ptr failure;
  try {
    std::shared_ptr<StoreJoinViewModel::Command> command;
    // The lock lasts only for this statement; the wait below holds the command and not the page.
    if (const auto page = weak.lock()) command = page->ViewModel->InitializeCommand();
    if (command) co_await command->Execute();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) co_await PageErrors::Report(failure, "DashboardCarouselPage.Load", weak.lock());
}

Task<> DashboardCarouselPage::OpenSearch(std::weak_ptr<DashboardCarouselPage> weak) {
  std::exception_ptr failure;
  try {
    const auto pages = platform::locator::Locator::Current().GetService<IAppPages>();
    ui::Navigation* navigation = pages ? pages->RootDetailNavigation() : nullptr;
    std::shared_ptr<ReactiveListPage> search;
    if (const auto page = weak.lock(); page && navigation) {
      // The search gets its own item over the dashboard's view model, so it works on the records
      // already held there and needs no load of its own.
      search = ReactiveListPage::Create(std::make_shared<TitledDashboardItem>(page->ViewModel));
    }
    // Search stays null if the page has gone or there is no navigation, and then nothing is
    // opened.
    if (search) co_await navigation->Push(std::move(search), true);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "DashboardCarouselPage.OpenSearch", weak.lock());
  }
}

Task<> DashboardCarouselPage::ChooseSortOrder(std::weak_ptr<DashboardCarouselPage> weak) {
  std::exception_ptr failure;
  try {
    std::vector<std::string> names;
    // The position of a name is the number of its sort mode, so the table must keep the order of
    // the modes: choosing the fourth name sets mode 3. The names are fetched each time the sheet
    // opens.
    for (const auto name : SortModeNames) names.push_back(Text(name));
    // The answer resumes here on the main thread, where the sort mode's bindings are.
    const auto mode = Chosen(co_await Ask(weak, Text(&Texts::SortOrderText), names), names);
    // Locked only after the answer, since the page may have gone while the sheet was open.
    const auto page = weak.lock();
    if (mode && page) {
      // The mode is set before the command is launched, so the command runs with the new choice.
      page->ViewModel->SortMode.Set(static_cast<int32_t>(*mode));
      page->ViewModel->SortOrderChanged()->Execute().Launch();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "DashboardCarouselPage.ChooseSortOrder", weak.lock());
  }
}

Task<> DashboardCarouselPage::ShowCategories(std::weak_ptr<DashboardCarouselPage> weak) {
  std::exception_ptr failure;
  try {
    std::vector<std::string> titles;
    if (const auto page = weak.lock()) {
      // Titles and categories share their positions, so the answer's index fits categories_, which
      // does not change after Create. If the page has gone, the titles stay empty and Ask gives no
      // answer.
      for (const auto& category : page->categories_) titles.push_back(category.Item->BareTitle());
    }
    const auto index = Chosen(co_await Ask(weak, Text(&Texts::CategoriesText), titles), titles);
    const auto page = weak.lock();
    if (index && page) page->SetCurrentPage(page->categories_.at(*index).Page);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "DashboardCarouselPage.ShowCategories", weak.lock());
  }
}

Task<> DashboardCarouselPage::OpenButtonList(std::weak_ptr<DashboardCarouselPage> weak) {
  std::exception_ptr failure;
  try {
    ui::Navigation* navigation = nullptr;
    if (const auto page = weak.lock()) navigation = &page->GetNavigation();
    if (navigation) co_await navigation->Push(ButtonListPage::Create());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "DashboardCarouselPage.OpenButtonList", weak.lock());
  }
}

// Taking the opening as a function pointer lets the search and the button list pass through the
// same gate.
void DashboardCarouselPage::OpenOnce(const std::weak_ptr<DashboardCarouselPage>& weak,
                                     Task<> (*opening)(std::weak_ptr<DashboardCarouselPage>),
                                     const char* origin) {
  const auto page = weak.lock();
  if (!page) return;
  page->opening_.OpenDetached([&] { return opening(weak); }, origin);
}

// An unfinished run has told the user nothing new; only a failure does.
Task<> DashboardCarouselPage::SynchroniseNow(std::weak_ptr<DashboardCarouselPage> weak) {
  std::exception_ptr failure;
  try {
    const auto coordinator = platform::locator::Locator::Current().GetService<ISyncCoordinator>();
    // Without a coordinator there is nothing to run, and the request ends silently.
    if (!coordinator) co_return;
    // The page is not locked during the run, so leaving the dashboard does not depend on its end;
    // the page is needed only for reporting a failure.
    const bool finished = co_await coordinator->FullSyncCommand()->Execute();
    if (!finished) {
      platform::locator::Locator::Current().GetLogger<DashboardCarouselPage>()->Info(
          UnfinishedSyncText);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await PageErrors::Report(failure, "DashboardCarouselPage.SynchroniseNow", weak.lock());
  }
}

}  // namespace velkaro
