#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Logger.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/IEntriesSource.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro {

// A searchable live list of the dashboard's records: those of the source's OrderedRecords that
// the predicate keeps and whose order number contains the search text, in the source's order.
// It opens a record's ten-tab page, runs a synchronisation, and shows itself refreshing while
// that, the coordinator's own run or a load of the source runs, until 0.5 s after the last ended.
// Main thread.
class PageLauncherViewModel : public platform::rx::NotifyingObject, public IEntriesSource {
 public:
  using Predicate = std::function<bool(const MainEntityRecord&)>;
  using Command = platform::rx::ReactiveCommand<>;
  using OpenCommand = platform::rx::ReactiveCommand<RecordPtr>;

  static constexpr platform::core::TimeSpan QuietPeriod =
      platform::core::TimeSpan(500 * platform::core::TimeSpan::TicksPerMillisecond);
  // The rights that the two right-bound open commands need, and the tabs they start on.
  static constexpr int32_t FirstRight = 10;
  static constexpr int32_t FirstRightStart = 3;
  static constexpr int32_t SecondRight = 11;
  static constexpr int32_t SecondRightStart = 2;

  // Without a predicate every record passes it.
  explicit PageLauncherViewModel(std::shared_ptr<StoreJoinViewModel> source,
                                 Predicate predicate = nullptr);
  ~PageLauncherViewModel() override;
  PageLauncherViewModel(const PageLauncherViewModel&) = delete;
  PageLauncherViewModel& operator=(const PageLauncherViewModel&) = delete;

  platform::rx::Property<bool> IsRefreshing{this, "IsRefreshing", false};
  platform::rx::Property<std::string> SearchText{this, "SearchText", std::string()};

  const platform::rx::DerivedList<RecordPtr>& Items() const { return items_; }
  const platform::rx::IReadOnlyObservableList<RecordPtr>& Entries() const override {
    return items_;
  }
  // Open the record's ten-tab page on its first tab, or, with the right, on another. A missing
  // record, a missing right or a main page other than the root flyout page opens nothing. The
  // page gets the list as it is at that moment.
  const std::shared_ptr<OpenCommand>& OpenRecordCommand() const { return openRecord_; }
  const std::shared_ptr<OpenCommand>& OpenRecordByRight10Command() const {
    return openRecordByRight10_;
  }
  const std::shared_ptr<OpenCommand>& OpenRecordByRight11Command() const {
    return openRecordByRight11_;
  }
  // Runs the synchronisation's own command and waits for it; failures are logged.
  const std::shared_ptr<Command>& SyncCommand() const { return syncCommand_; }

  // The predicate, then a blank search text or the order number's text containing it.
  bool MatchesSearch(const MainEntityRecord& record) const;

 protected:
  const std::shared_ptr<StoreJoinViewModel>& Source() const { return source_; }

 private:
  platform::async::Task<> Open(const RecordPtr& record, int32_t start,
                               std::optional<int32_t> right) const;
  void FollowBusyState();

  const std::shared_ptr<platform::locator::Logger> log_;
  const std::shared_ptr<StoreJoinViewModel> source_;
  const Predicate predicate_;
  // SearchText as the filter reads it, set before each rebuild.
  std::string searchText_;
  bool blankSearch_ = true;
  platform::rx::DerivedList<RecordPtr> items_;
  std::shared_ptr<Command> syncCommand_;
  std::shared_ptr<OpenCommand> openRecord_;
  std::shared_ptr<OpenCommand> openRecordByRight10_;
  std::shared_ptr<OpenCommand> openRecordByRight11_;
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
