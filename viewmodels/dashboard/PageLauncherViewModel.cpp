/*
 * Keeps a filtered live view of the source's ordered records and turns commands into page pushes
 * and synchronisation runs. Search text flows through Reevaluate into two plain fields, which
 * MatchesSearch reads when the list filters again. The three open commands share Open and differ
 * in the start tab and the right they demand. FollowBusyState merges three running flags into
 * IsRefreshing and needs syncCommand_ to exist already.
 */
#include "viewmodels/dashboard/PageLauncherViewModel.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Throttle.h"
#include "server/ICurrentContextService.h"
#include "server/ISyncCoordinator.h"
#include "util/IAppPages.h"
#include "util/TextSearch.h"

namespace velkaro {

using platform::async::Task;
using platform::rx::Unit;

namespace {

constexpr std::string_view SyncErrorText = "The launcher's synchronisation failed.";
constexpr std::string_view NoRootText =
    "The record page is not opened: the main page is not the root flyout page.";

// The coordinator is taken by value so that the coroutine owns it while the awaited command runs.
// Without one the task simply ends.
Task<> RunSync(std::shared_ptr<ISyncCoordinator> coordinator) {
  if (coordinator) co_await coordinator->SyncCommand()->Execute();
}

}  // namespace

// items_ is declared after source_, predicate_, searchText_ and blankSearch_, so these are ready
// should the filter run while the list is being built. Keep that order of members.
PageLauncherViewModel::PageLauncherViewModel(std::shared_ptr<StoreJoinViewModel> source,
                                             Predicate predicate)
    : log_(platform::locator::Locator::Current().GetLogger<PageLauncherViewModel>()),
      source_(std::move(source)),
      predicate_(std::move(predicate)),
      items_(
          source_->OrderedRecords(),
          {.Filter = [this](const RecordPtr& record) { return MatchesSearch(*record); },
           .Reevaluate = SearchText.Changes() | platform::rx::Map([this](const std::string& text) {
                           // Both fields are set before the Unit goes out, so the filtering it
                           // triggers sees the new text and not the previous one.
                           blankSearch_ = platform::core::IsBlank(text);
                           searchText_ = text;
                           return Unit{};
                         })}) {
  // The coordinator is looked up on each run, not once at construction.
  syncCommand_ = Command::Create(
      [] { return RunSync(platform::locator::Locator::Current().GetService<ISyncCoordinator>()); });
  disposables_.Add(syncCommand_->Errors().Subscribe(
      [log = log_](std::exception_ptr error) { log->Error(error, SyncErrorText); }));
  FollowBusyState();
  openRecord_ =
      OpenCommand::Create([this](RecordPtr record) { return Open(record, 0, std::nullopt); });
  const platform::rx::CommandOptions onMain{.OutputScheduler =
                                                platform::rx::Schedulers::MainThread()};
  openRecordByRight10_ = OpenCommand::Create(
      [this](RecordPtr record) { return Open(record, FirstRightStart, FirstRight); }, onMain);
  openRecordByRight11_ = OpenCommand::Create(
      [this](RecordPtr record) { return Open(record, SecondRightStart, SecondRight); }, onMain);
  DefineProperty<const platform::rx::IReadOnlyObservableList<RecordPtr>*>(
      "Items", [this] { return &items_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("OpenRecordCommand",
                                                          [this] { return openRecord_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("OpenRecordByRight10Command",
                                                          [this] { return openRecordByRight10_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("OpenRecordByRight11Command",
                                                          [this] { return openRecordByRight11_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("SyncCommand",
                                                          [this] { return syncCommand_; });
}

// Handlers of FollowBusyState hold a bare this, so the subscriptions end before any member is
// destroyed.
PageLauncherViewModel::~PageLauncherViewModel() { disposables_.Dispose(); }

bool PageLauncherViewModel::MatchesSearch(const MainEntityRecord& record) const {
  if (predicate_ && !predicate_(record)) return false;
  if (blankSearch_) return true;
  // A record without an order number gets an empty text, so any search that is not blank drops it.
  // Number 10425 is found by "042", since the match may start anywhere.
  const std::string number =
      record.OptionalNumber1 ? std::to_string(*record.OptionalNumber1) : std::string();
  return ContainsText(number, searchText_, TextComparison::Exact);
}

void PageLauncherViewModel::FollowBusyState() {
  namespace rx = platform::rx;
  const auto coordinator = platform::locator::Locator::Current().GetService<ISyncCoordinator>();
  // CombineLatest emits only once each input has given a value, so a constant false stands in for
  // a missing coordinator; otherwise the flag would never change.
  const rx::Observable<bool> coordinatorRuns =
      coordinator ? coordinator->SyncCommand()->IsExecuting() : rx::Return(false);
  const rx::Observable<bool> busy =
      rx::CombineLatest(syncCommand_->IsExecuting(), coordinatorRuns,
                        source_->LoadCommand()->IsExecuting(),
                        [](bool sync, bool run, bool load) { return sync || run || load; }) |
      rx::ObserveOn(rx::Schedulers::MainThread());
  // Only true is taken over at once; false has to wait for the throttled subscription below. If a
  // synchronisation ends and a load starts 0.3 s later, the false between them is dropped and
  // IsRefreshing stays true.
  disposables_.Add(busy.Subscribe([this](bool isBusy) {
    if (isBusy) IsRefreshing.Set(true);
  }));
  // The throttle emits on its timer's scheduler, so the value is brought back to the main thread
  // before the property is set.
  disposables_.Add((busy | rx::Throttle(QuietPeriod, rx::Schedulers::DefaultTimer()) |
                    rx::ObserveOn(rx::Schedulers::MainThread()))
                       .Subscribe([this](bool isBusy) { IsRefreshing.Set(isBusy); }));
}

Task<> PageLauncherViewModel::Open(const RecordPtr& record, int32_t start,
                                   std::optional<int32_t> right) const {
  if (!record) return Task<>::Completed();
  auto& locator = platform::locator::Locator::Current();
  const auto contextService = locator.GetService<ICurrentContextService>();
  std::shared_ptr<const RightsSet> context = contextService ? contextService->Current() : nullptr;
  // A default RightsSet stands in for a missing context, so neither the check below nor the page
  // gets a null pointer.
  if (!context) context = std::make_shared<const RightsSet>();
  // OpenRecordCommand passes no right and skips this check.
  if (right && !context->HasRight(*right)) return Task<>::Completed();
  const auto pages = locator.GetService<IAppPages>();
  platform::ui::Navigation* navigation = pages ? pages->RootDetailNavigation() : nullptr;
  if (navigation == nullptr) {
    log_->Info(NoRootText);
    return Task<>::Completed();
  }
  // A navigation that is not null implies that pages is not null either, so it can be used here
  // without another test.
  return navigation->Push(pages->MakeTenTabPage(context, items_.Items(), record, start), true);
}

}  // namespace velkaro
