#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/locator/Logger.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/sql/Connection.h"
#include "viewmodels/CommandListEntry.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

// The searchable list of the stored entities without an event key, read once and ordered by
// order number, those without one last: those whose order number contains the search text, all
// for a blank one. A text that extends the previous one filters the entries found for it. Main
// thread.
class CommandListViewModel final : public platform::rx::NotifyingObject {
 public:
  using EntryPtr = std::shared_ptr<const CommandListEntry>;
  using EntryList = platform::rx::ObservableList<EntryPtr>;

  // Reads the table now; its errors leave here.
  CommandListViewModel();
  ~CommandListViewModel() override;
  CommandListViewModel(const CommandListViewModel&) = delete;
  CommandListViewModel& operator=(const CommandListViewModel&) = delete;

  platform::rx::Property<std::string> Title{this, "Title", std::string()};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};
  platform::rx::Property<std::optional<std::string>> SearchText{this, "SearchText", std::nullopt};
  // A new list on every filter run.
  platform::rx::Property<std::shared_ptr<EntryList>> Entries{this, "Entries",
                                                             std::make_shared<EntryList>()};
  platform::rx::Property<bool> IsEmpty{this, "IsEmpty", false};
  // On during a filter run, however it ends.
  platform::rx::Property<bool> IsRefreshing{this, "IsRefreshing", false};

  int32_t EntryCount() const { return entryCount_; }
  // One filter run; a failure is logged.
  const std::shared_ptr<platform::rx::ReactiveCommand<>>& LoadCommand() const {
    return loadCommand_;
  }

  // The caption and EntryCount.
  void UpdateTitle();
  // The entities without an event key, by number.
  static std::vector<EntryPtr> LoadEntries(platform::sql::Connection& connection);

 private:
  void FilterEntries();

  const std::shared_ptr<platform::locator::Logger> log_;
  const std::vector<EntryPtr> allEntries_;
  std::vector<EntryPtr> matchingEntries_;
  std::optional<std::string> lastSearchText_;
  int32_t entryCount_ = 0;
  std::shared_ptr<platform::rx::ReactiveCommand<>> loadCommand_;
  platform::rx::CompositeDisposable disposables_;
};

}  // namespace velkaro
