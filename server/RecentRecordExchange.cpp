/*
 * Sends the unsent counter rows, fetches the records around now and carries both results into the
 * database. TalkAsync reads the rows, and Talk makes the two requests and collects their outcomes
 * in an object where an empty optional stands for a failed step. Apply turns that object into
 * table changes, the upload part before the window part. ExchangeAsync chains both halves for a
 * caller without a transaction of its own.
 */
#include "server/RecentRecordExchange.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/locator/Locator.h"
#include "platform/sql/TableQuery.h"
#include "server/QueryDateText.h"
#include "server/SyncCoordinator.h"

namespace velkaro {
namespace {

using platform::async::Task;
using platform::core::DateTime;
using platform::sql::Col;

void LogFailure(std::exception_ptr failure) {
  platform::locator::Locator::Current().GetDefaultLogger()->Warn(
      failure, "The recent records could not be exchanged.");
}

// Without rethrow the failure ends here, which lets Apply go on to its second part.
void Guarded(bool rethrow, const std::function<void()>& part) {
  try {
    part();
  } catch (...) {
    LogFailure(std::current_exception());
    if (rethrow) throw;
  }
}

}  // namespace

const DateTime RecentRecordExchange::MissingDateDefault(2000, 1, 1, 0, 0, 0, 0,
                                                        platform::core::DateTimeKind::Utc);

// Not a coroutine: the connection is read before the task is returned, and Talk never touches it.
// A failed read leaves the list empty of a value, which skips the upload but not the download.
Task<RecentRecordExchange> RecentRecordExchange::TalkAsync(
    platform::sql::Connection& connection, std::shared_ptr<IServerApiClientProvider> clientProvider,
    bool rethrow) {
  std::optional<std::vector<CounterRecord>> unsent;
  try {
    unsent = connection.Table<CounterRecord>()
                 .Where(!Col(&CounterRecord::Flag))
                 .Where(Col(&CounterRecord::Number1) != 0)
                 .ToList();
  } catch (...) {
    LogFailure(std::current_exception());
    // The error goes into a task so that the caller meets it when awaiting, like the failures of
    // Talk.
    if (rethrow) return Task<RecentRecordExchange>::FromError(std::current_exception());
  }
  return Talk(std::move(unsent), std::move(clientProvider), rethrow);
}

Task<RecentRecordExchange> RecentRecordExchange::Talk(
    std::optional<std::vector<CounterRecord>> unsent,
    std::shared_ptr<IServerApiClientProvider> clientProvider, bool rethrow) {
  RecentRecordExchange exchange;
  if (unsent) {
    try {
      const auto client = co_await clientProvider->GetClientAsync().ResumeOffMain();
      co_await client->Operation31(*unsent).ResumeOffMain();
      // Set only after the server has accepted the rows. After a failed upload it stays empty, so
      // ApplyUpload marks nothing and the rows are picked up again by the next TalkAsync.
      exchange.sent_ = std::move(unsent);
    } catch (...) {
      LogFailure(std::current_exception());
      if (rethrow) throw;
    }
  }
  try {
    const auto client = co_await clientProvider->GetClientAsync().ResumeOffMain();
    // At 12:00 UTC the window runs from 04:00 to 20:00.
    const std::string from = QueryDateText(DateTime::UtcNow() - WindowReach);
    const std::string to = QueryDateText(DateTime::UtcNow() + WindowReach);
    exchange.window_ = co_await client->Operation30(from, to).ResumeOffMain();
  } catch (...) {
    LogFailure(std::current_exception());
    if (rethrow) throw;
  }
  co_return exchange;
}

void RecentRecordExchange::Apply(platform::sql::Connection& connection, bool rethrow) const {
  // Guarded sits outside the transaction, so an exception first passes through RunInTransaction,
  // which undoes the part, and is logged after that.
  Guarded(rethrow, [&] { connection.RunInTransaction([&] { ApplyUpload(connection, sent_); }); });
  Guarded(rethrow, [&] { connection.RunInTransaction([&] { ApplyWindow(connection, window_); }); });
}

void RecentRecordExchange::ApplyUpload(platform::sql::Connection& connection,
                                       const std::optional<std::vector<CounterRecord>>& sent) {
  // Rows numbered 0 are never uploaded, so they go whether or not the upload worked.
  connection.Table<CounterRecord>().Where(Col(&CounterRecord::Number1) == 0).Delete();
  if (!sent) return;
  std::vector<CounterRecord> marked = *sent;
  for (CounterRecord& row : marked) row.Flag = true;
  connection.UpdateAll(marked);
}

void RecentRecordExchange::ApplyWindow(platform::sql::Connection& connection,
                                       const std::optional<std::vector<DataRecord07>>& window) {
  // On 10 March at 12:00 the cutoff is 3 March 12:00, and a row of exactly that time stays. Only
  // flagged rows are purged, so a counter row still waiting for its upload is kept at any age. The
  // purge runs even when no window came.
  const DateTime cutoff = DateTime::UtcNow() - PurgeAge;
  for (const CounterRecord& row : connection.Table<CounterRecord>()
                                      .Where(Col(&CounterRecord::Flag))
                                      .Where(Col(&CounterRecord::Date) < cutoff)
                                      .ToList()) {
    connection.Delete(row);
  }
  for (const DataRecord24& row : connection.Table<DataRecord24>()
                                     .Where(Col(&DataRecord24::Flag))
                                     .Where(Col(&DataRecord24::Date) < cutoff)
                                     .ToList()) {
    connection.Delete(row);
  }
  if (!window) return;

  // The first record of each key is the one that counts.
  std::vector<int32_t> ids;
  // The pointers refer into the window, which stays unchanged here. emplace keeps an existing
  // entry: for keys 5, 5, 7 the ids hold all three, but the map holds the first record of 5 and
  // that of 7.
  std::unordered_map<int32_t, const DataRecord07*> firstOfKey;
  for (const DataRecord07& record : *window) {
    if (!record.OptionalNumber) continue;
    ids.push_back(*record.OptionalNumber);
    firstOfKey.emplace(*record.OptionalNumber, &record);
  }
  std::vector<DataRecord24> known =
      connection.Table<DataRecord24>().Where(Col(&DataRecord24::Number1).In(ids)).ToList();
  std::unordered_set<int32_t> knownKeys;
  for (DataRecord24& row : known) {
    // The lookup cannot miss, because the rows were selected by the same keys that filled the map.
    CopyInto(*firstOfKey.at(row.Number1), row);
    knownKeys.insert(row.Number1);
  }
  connection.UpdateAll(known);

  std::vector<DataRecord24> fresh;
  for (const DataRecord07& record : *window) {
    // A key the window repeats makes one row, from its first record.
    if (!record.OptionalNumber || !knownKeys.insert(*record.OptionalNumber).second) continue;
    DataRecord24 row;
    row.Number1 = *record.OptionalNumber;
    // The flag opens the row to the purge of a later Apply.
    row.Flag = true;
    CopyInto(record, row);
    fresh.push_back(std::move(row));
  }
  connection.InsertAll(fresh);
  SyncCoordinator::StaticLog()->Info(
      fmt::format("{} rows of the time window were added.", fresh.size()));
}

// Leaves Number1 and Flag alone: a known row keeps its own, and a new one gets them from the
// insert loop. A record without a date is stored as 1 January 2000, already older than the cutoff,
// so if flagged it goes with the next purge.
void RecentRecordExchange::CopyInto(const DataRecord07& record, DataRecord24& row) {
  row.Date = record.Optional1.value_or(MissingDateDefault);
  row.Optional1 = record.Optional2;
  row.Ref3 = record.Ref3;
  row.Number2 = record.Number;
  row.Ref2 = record.Ref2;
  row.Ref1 = record.Ref1;
}

Task<> RecentRecordExchange::ExchangeAsync(platform::sql::Connection& connection,
                                           std::shared_ptr<IServerApiClientProvider> clientProvider,
                                           bool rethrow) {
  return ApplyAfter(&connection, TalkAsync(connection, std::move(clientProvider), rethrow),
                    rethrow);
}

// The connection must outlive the task, which uses it after the await.
Task<> RecentRecordExchange::ApplyAfter(platform::sql::Connection* connection,
                                        Task<RecentRecordExchange> talk, bool rethrow) {
  const RecentRecordExchange exchange = co_await std::move(talk).ResumeOffMain();
  // With rethrow, a failure of the window part leaves this outer transaction too and takes the
  // upload part's changes with it. Without it, the part that worked is kept.
  connection->RunInTransaction([&] { exchange.Apply(*connection, rethrow); });
}

}  // namespace velkaro
