// One step of the kill tests, in a process of its own: opens a workspace, runs one
// synchronisation, opens the local database through its bootstrap and prints the eight tables
// and the start date, or launches on tables of an older schema and ends at once ("stale").
//
//   velkaro_sync_program open|sync|full|print|stale DEVICE_FOLDER BASE_URL CA_FILE
//
// "sync" and "full" print the times, since the program started, at which the run began, its
// downloads ended and it ended, each line as it happens.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/locator/ILogSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "server/AuxApiClientProvider.h"
#include "server/CurrentContextService.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "server/SyncCoordinator.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/LocalDatabase.h"
#include "settings/AppObjectCache.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/LocalTables.h"

namespace {

using namespace velkaro;
using platform::async::Wait;
using platform::core::DateTime;

const auto kStarted = std::chrono::steady_clock::now();

long long Elapsed() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               kStarted)
      .count();
}

// Passes the log on to standard error and marks the end of the downloads on standard output.
class MarkingSink final : public platform::locator::ILogSink {
 public:
  void Write(const platform::locator::LogRecord& record) override {
    if (record.Text.starts_with("Downloaded in ")) {
      std::cout << "downloaded " << Elapsed() << std::endl;
    }
    std::cerr << record.LoggerName << ": " << record.Text << "\n";
  }
};

struct Services {
  std::shared_ptr<ShellStateService> ShellState;
  std::shared_ptr<CurrentContextService> Context;
  std::shared_ptr<ServerApiClientProvider> Clients;
  std::shared_ptr<SyncCoordinator> Coordinator;
};

Services Start(const std::string& baseUrl) {
  const auto environment = std::make_shared<testing::FakeApiEnvironment>(baseUrl);
  Services services;
  services.ShellState =
      std::make_shared<ShellStateService>(std::make_shared<AuxApiClientProvider>(environment));
  Wait(services.ShellState->Ready());
  services.Context = std::make_shared<CurrentContextService>(services.ShellState);
  Wait(services.Context->Ready());
  services.Clients = std::make_shared<ServerApiClientProvider>(environment, services.ShellState);
  platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(
      services.Clients);
  services.Coordinator = std::make_shared<SyncCoordinator>(services.Context, services.ShellState);
  return services;
}

// Rows the device made: unsent counters, one numbered 0, and a sent one a week old.
void AddDeviceRows() {
  auto& connection = LocalDatabase::Connection();
  const DateTime now = DateTime::UtcNow();
  for (int32_t number : {1, 2, 3, 0}) {
    CounterRecord row{0, number, number * 10, number * 100, now, false};
    connection.Insert(row);
  }
  CounterRecord sent{0, 9, 90, 900, now.AddDays(-8), true};
  connection.Insert(sent);
}

int Open(const std::string& baseUrl) {
  const Services services = Start(baseUrl);
  // The user of the tests' servers.
  Wait(services.ShellState->SignInAsync("tester", "correct horse"));
  const auto workspaces = Wait(Wait(services.Clients->GetClientAsync())->Operation01()).Items;
  Wait(services.ShellState->StartWorkspaceAsync(workspaces.at(0)));
  AddDeviceRows();
  std::cout << "opened" << std::endl;
  return 0;
}

int Run(const std::string& baseUrl, bool full) {
  platform::locator::LogManager::Instance()->SetSink(std::make_shared<MarkingSink>());
  const Services services = Start(baseUrl);
  const auto& command =
      full ? services.Coordinator->FullSyncCommand() : services.Coordinator->SyncCommand();
  std::cout << "started " << Elapsed() << std::endl;
  const bool finished = Wait(command->Execute().Start());
  std::cout << "ended " << Elapsed() << " " << (finished ? "finished" : "failed") << std::endl;
  return finished ? 0 : 1;
}

int Print() {
  std::cout << testing::LocalTables::Text(LocalDatabase::Connection());
  try {
    const auto date = Wait(
        platform::cache::ObjectCache::UserAccount().Get<DateTime>(std::string(LastSyncEntry::Key)));
    std::cout << "LastSyncEntry " << date.Ticks() << std::endl;
  } catch (const platform::core::KeyNotFoundError&) {
    std::cout << "LastSyncEntry none" << std::endl;
  }
  return 0;
}

// A launch that finds tables of an older schema while the store of the start date is still busy
// with earlier work, ended right after the bootstrap as a kill would end it: nothing is finished
// on the way out.
[[noreturn]] void Stale() {
  auto& store = platform::cache::ObjectCache::UserAccount();
  Wait(store.Insert(std::string(LastSyncEntry::Key), DateTime(2024, 5, 1)));
  LocalDatabase::Connection().Execute(R"(UPDATE "SchemaMarker" SET "Version" = 6)");
  LocalDatabase::Reset();
  [[maybe_unused]] const auto busy = store.GetOrCreate<int32_t>("StaleBusy", [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return 0;
  });
  LocalDatabase::InitializeDatabase();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: velkaro_sync_program open|sync|full|print|stale DEVICE BASE_URL CA_FILE\n";
    return 2;
  }
  const std::string mode = argv[1];
  setenv("VELKARO_CA_BUNDLE", argv[4], 1);
  platform::ios::DeviceFolders::SetRoot(std::filesystem::path(argv[2]));
  // The tests' servers date their records from this time, and stand still at it.
  platform::async::VirtualClock::Install(
      DateTime(2024, 6, 3, 12, 0, 0, 0, platform::core::DateTimeKind::Utc).Ticks());
  try {
    AppObjectCache::EnsureInitialized();
    LocalDatabase::InitializeDatabase();
    if (mode == "open") return Open(argv[3]);
    if (mode == "sync" || mode == "full") return Run(argv[3], mode == "full");
    if (mode == "print") return Print();
    if (mode == "stale") Stale();
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "velkaro_sync_program: " << error.what() << "\n";
    return 1;
  }
}
