/*
 * Turns a table read once at construction into a list filtered by search text. A change of the
 * text runs the load command, which calls FilterEntries; that narrows or restarts the match, then
 * derives the count, title, empty flag and shown list from it. The last matches and their search
 * text are kept between runs, and the next run may start from them.
 */
#include "viewmodels/CommandListViewModel.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/rx/InvokeCommand.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/sql/Column.h"
#include "platform/sql/TableQuery.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "server/records/MainEntityRecord.h"
#include "util/TextSearch.h"
#include "viewmodels/ListTitleFormat.h"
#include "viewmodels/SearchErrorText.h"

namespace velkaro {

namespace {

// Gives an empty string for an absent order number, so such an entry appears only for a blank
// search.
std::string OrderText(const CommandListEntry& entry) {
  return entry.OrderNumber ? std::to_string(*entry.OrderNumber) : std::string();
}

}  // namespace

CommandListViewModel::CommandListViewModel()
    : log_(platform::locator::Locator::Current().GetLogger<CommandListViewModel>()),
      allEntries_(LoadEntries(LocalDatabase::Connection())) {
  namespace rx = platform::rx;
  Title.Set(TextResourceSet3::EntryListCaption().value_or(""));
  loadCommand_ = rx::ReactiveCommand<>::Create([this] { FilterEntries(); });
  disposables_.Add(loadCommand_->Errors().Subscribe(
      [log = log_](std::exception_ptr error) { log->Error(error, SearchErrorText); }));
  disposables_.Add(SearchText.Changes() | rx::ObserveOn(rx::Schedulers::MainThread()) |
                   rx::Map([](const std::optional<std::string>&) { return rx::Unit{}; }) |
                   rx::InvokeCommand(loadCommand_));
  DefineProperty<int32_t>("EntryCount", [this] { return entryCount_; });
  DefineProperty<std::shared_ptr<rx::ICommand>>("LoadCommand", [this] { return loadCommand_; });
}

CommandListViewModel::~CommandListViewModel() { disposables_.Dispose(); }

void CommandListViewModel::UpdateTitle() {
  Title.Set(platform::core::Format(TitleFormat, {TextResourceSet3::EntryListCaption().value_or(""),
                                                 std::to_string(entryCount_)}));
}

void CommandListViewModel::FilterEntries() {
  IsRefreshing.Set(true);
  try {
    const std::optional<std::string> text = SearchText.Get();
    if (platform::core::IsBlank(text)) {
      // The last search text stays as it is: the full list still holds every match for an
      // extension of it, so narrowing from here gives the right result.
      matchingEntries_ = allEntries_;
    } else {
      // An entry that contains the new text also contains the old one inside it: after "1", "12"
      // searches the previous matches, while "2" after "12" starts again from all entries.
      const bool narrows = !platform::core::IsBlank(lastSearchText_) &&
                           ContainsText(text, lastSearchText_, TextComparison::Exact);
      const std::vector<EntryPtr>& source = narrows ? matchingEntries_ : allEntries_;
      // A separate vector, since source may be matchingEntries_ itself.
      std::vector<EntryPtr> matching;
      for (const EntryPtr& entry : source) {
        if (ContainsText(OrderText(*entry), text, TextComparison::Exact)) matching.push_back(entry);
      }
      lastSearchText_ = text;
      matchingEntries_ = std::move(matching);
    }
    // The title formats this count, so it is set first.
    entryCount_ = static_cast<int32_t>(matchingEntries_.size());
    UpdateTitle();
    IsEmpty.Set(entryCount_ == 0);
    Entries.Set(std::make_shared<EntryList>(matchingEntries_));
  } catch (...) {
    // The error is rethrown once the flag is lowered, so that the command's error subscription can
    // log it.
    IsRefreshing.Set(false);
    throw;
  }
  IsRefreshing.Set(false);
}

std::vector<CommandListViewModel::EntryPtr> CommandListViewModel::LoadEntries(
    platform::sql::Connection& connection) {
  using platform::sql::Column;
  // Order numbers 5, none, 2 come from the query as none, 2, 5 and leave as 2, 5, none; the
  // partition is stable, so the ascending order survives.
  std::vector<EntryPtr> entries;
  connection.Table<MainEntityRecord>()
      .Where(Column(&MainEntityRecord::Ref4).IsNull())
      .OrderBy(Column(&MainEntityRecord::OptionalNumber1))
      .ForEach([&](MainEntityRecord&& row) {
        entries.push_back(
            std::make_shared<const CommandListEntry>(row.Number1, row.OptionalNumber1));
      });
  // The database sorts absent order numbers first; the list shows them last.
  std::stable_partition(entries.begin(), entries.end(),
                        [](const EntryPtr& entry) { return entry->OrderNumber.has_value(); });
  return entries;
}

}  // namespace velkaro
