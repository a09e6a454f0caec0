#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/sql/Connection.h"
#include "server/IServerApiClientProvider.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord07.h"
#include "server/records/DataRecord24.h"

namespace velkaro {

// The exchange of two kinds of short-lived rows with the server: the device's counter rows go up
// once and are then marked sent, and the server's records of the hours around now are merged
// into their table. Sent counter rows and window rows older than the purge age are deleted.
//
// It comes in two halves, so that a synchronisation changes its tables in its one transaction:
// TalkAsync only talks to the server, Apply makes the changes. Failures of either half's two parts
// are logged with the default logger; with rethrow they are passed on after that, otherwise the
// other part still runs.
class RecentRecordExchange {
 public:
  // The date of a window row whose record has none.
  static const platform::core::DateTime MissingDateDefault;
  static constexpr platform::core::TimeSpan PurgeAge =
      platform::core::TimeSpan::FromTicks(7 * platform::core::TimeSpan::TicksPerDay);
  // The window reaches this far before and after now.
  static constexpr platform::core::TimeSpan WindowReach =
      platform::core::TimeSpan::FromTicks(8 * platform::core::TimeSpan::TicksPerHour);

  // Uploads the unsent counter rows (a number other than 0, not yet sent), an empty list too,
  // then downloads the window.
  static platform::async::Task<RecentRecordExchange> TalkAsync(
      platform::sql::Connection& connection,
      std::shared_ptr<IServerApiClientProvider> clientProvider, bool rethrow);

  // Deletes the counter rows numbered 0 and marks the uploaded rows sent; then purges, and merges
  // the window when it came. Each of the two parts runs in a savepoint of its own: a failing part
  // changes nothing.
  void Apply(platform::sql::Connection& connection, bool rethrow) const;

  // Both halves, the changes in a transaction of their own.
  static platform::async::Task<> ExchangeAsync(
      platform::sql::Connection& connection,
      std::shared_ptr<IServerApiClientProvider> clientProvider, bool rethrow);

 private:
  // The members of a window row that its record gives, as it updates a known row or makes a new
  // one.
  static void CopyInto(const DataRecord07& record, DataRecord24& row);
  static platform::async::Task<RecentRecordExchange> Talk(
      std::optional<std::vector<CounterRecord>> unsent,
      std::shared_ptr<IServerApiClientProvider> clientProvider, bool rethrow);
  static platform::async::Task<> ApplyAfter(platform::sql::Connection* connection,
                                            platform::async::Task<RecentRecordExchange> talk,
                                            bool rethrow);
  static void ApplyUpload(platform::sql::Connection& connection,
                          const std::optional<std::vector<CounterRecord>>& sent);
  static void ApplyWindow(platform::sql::Connection& connection,
                          const std::optional<std::vector<DataRecord07>>& window);

  // The rows the server received; none when the upload failed.
  std::optional<std::vector<CounterRecord>> sent_;
  // None when the download failed.
  std::optional<std::vector<DataRecord07>> window_;
};

}  // namespace velkaro
