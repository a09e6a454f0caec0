#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/core/DateTime.h"
#include "platform/locator/CapturingSink.h"
#include "platform/sql/Connection.h"
#include "server/CurrentContextService.h"
#include "server/ServerApiClientProvider.h"
#include "server/SyncCoordinator.h"
#include "server/records/DataRecord24.h"
#include "server/records/FlattenedRow.h"
#include "tests/server/ShellStateFixture.h"

namespace velkaro::test {

// A development server that keeps its request log, the app's shell state and current context
// over it, the process's local database with its eight data tables empty and no start date
// stored, the virtual clock at the server's reference time in a local zone two hours east of UTC,
// and the log lines captured. The authenticated client provider of the shell state is the
// locator's.
class SyncFixture : public ShellStateFixture {
 protected:
  devserver::DevServerOptions ServerOptions() const override;
  void SetUp() override;
  void TearDown() override;

  // A server of other options, with the services made anew over it.
  void RestartServer(devserver::DevServerOptions options);
  // The local database, which SetUp opens.
  static platform::sql::Connection& Database();

  // Signs in and opens the server's first workspace; a coordinator that exists then fills the
  // tables.
  void OpenWorkspace();
  // A coordinator over the fixture's services.
  std::shared_ptr<SyncCoordinator> MakeCoordinator() const;
  // Waits for the task, advancing the virtual clock whenever something waits on it.
  template <class T>
  T Drive(const platform::async::Task<T>& task) {
    while (!task.IsCompleted()) {
      if (const auto due = clock->NextDueIn()) {
        clock->Advance(std::max(*due, platform::core::TimeSpan::Zero()));
      } else {
        Settle(task);
      }
    }
    return platform::async::Wait(task);
  }
  static platform::async::Task<bool> Execute(
      const std::shared_ptr<SyncCoordinator::Command>& command);

  // One row of the device's own in each of the eight tables, which no server record matches.
  static void SeedEveryTable();
  static size_t StoredRows();

  static std::optional<platform::core::DateTime> StoredStartDate();
  static void StoreStartDate(platform::core::DateTime date);
  // The text of the captured lines that contain the part.
  std::vector<std::string> Lines(std::string_view part) const;
  // The operations of the requests the server logged, in order.
  std::vector<std::string> Operations() const;

  std::shared_ptr<platform::async::VirtualClock> clock;
  std::shared_ptr<platform::locator::CapturingSink> logs;
  std::shared_ptr<CurrentContextService> contextService;
  std::shared_ptr<ServerApiClientProvider> clients;
  std::shared_ptr<SyncCoordinator> coordinator;

 private:
  void MakeServices();
  // Returns once the task completed or a moment has passed.
  template <class T>
  static void Settle(const platform::async::Task<T>& task) {
    try {
      platform::async::WaitFor(task, platform::core::TimeSpan::FromMilliseconds(1));
    } catch (...) {
      // Drive rethrows it.
    }
  }
};

}  // namespace velkaro::test
