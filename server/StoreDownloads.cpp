#include "server/StoreDownloads.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "platform/locator/Locator.h"
#include "platform/sql/TableQuery.h"
#include "server/SyncCoordinator.h"

namespace velkaro {
namespace {

void StoreLog(const std::string& text) {
  platform::locator::Locator::Current().GetLogger<SyncCoordinator>()->Info(text);
}

template <class T>
void Replace(platform::sql::Connection& connection, const std::vector<T>& rows) {
  connection.DeleteAll<T>();
  connection.InsertOrReplaceAll(rows);
}

// The current records replace the table, or in a merge are written over their stored rows while
// the others are removed by key.
template <class T, class IsCurrent, class KeyOf>
void MergeOrReplace(platform::sql::Connection& connection, bool merge, std::vector<T> records,
                    IsCurrent isCurrent, KeyOf keyOf, std::string_view counted) {
  using Key = std::decay_t<decltype(keyOf(records.front()))>;
  std::vector<Key> removed;
  if (merge) {
    for (const T& record : records) {
      if (!isCurrent(record)) removed.push_back(keyOf(record));
    }
  }
  std::erase_if(records, [&](const T& record) { return !isCurrent(record); });
  if (!merge) {
    Replace(connection, records);
    return;
  }
  connection.InsertOrReplaceAll(records);
  // A key without a row deletes nothing and counts all the same.
  for (const Key& key : removed) connection.DeleteByKey<T>(key);
  StoreLog(fmt::format("{} {} written, {} removed.", records.size(), counted, removed.size()));
}

// New subjects are marked; a mark cleared on the device stays cleared.
std::vector<DataRecord43> WithLocalMarks(platform::sql::Connection& connection,
                                         std::vector<DataRecord43> subjects) {
  std::unordered_map<int64_t, bool> stored;
  connection.Table<DataRecord43>().ForEach(
      [&](DataRecord43&& row) { stored.emplace(row.Number64, row.Flag); });
  for (DataRecord43& subject : subjects) {
    const auto found = stored.find(subject.Number64);
    subject.Flag = found == stored.end() || found->second;
  }
  return subjects;
}

}  // namespace

void StoreDownloads(platform::sql::Connection& connection,
                    std::optional<platform::core::DateTime> lastSync, SyncDownloads downloads) {
  const bool merge = lastSync.has_value();
  MergeOrReplace(
      connection, merge, std::move(downloads.Entities),
      [](const MainEntityRecord& entity) { return entity.State == 1; },
      [](const MainEntityRecord& entity) { return entity.Number1; }, "entities");
  Replace(connection, downloads.SubjectLabels);
  Replace(connection, WithLocalMarks(connection, std::move(downloads.Subjects)));
  Replace(connection, downloads.Parameters);
  Replace(connection, downloads.Details);

  // Without a key an event matches no later change, so each merge would add it again.
  const auto unkeyed =
      std::erase_if(downloads.Events, [](const EventRecord& event) { return !event.Ref1; });
  if (unkeyed > 0) StoreLog(fmt::format("{} events without a key were not stored.", unkeyed));
  MergeOrReplace(
      connection, merge, std::move(downloads.Events),
      [](const EventRecord& event) { return event.Number1 == 1; },
      [](const EventRecord& event) { return *event.Ref1; }, "events");
}

}  // namespace velkaro
