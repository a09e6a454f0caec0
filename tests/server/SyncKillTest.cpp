#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/ios/common/ChildProcess.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro::test {
namespace {

using platform::core::TimeSpan;

// The eight tables and the start date of a device folder, as its bootstrap opens them.
struct DeviceState {
  std::string Tables;
  std::string StartDate;
};

// Milliseconds since the program started.
struct RunTimes {
  long long Started = 0;
  long long Downloaded = 0;
  long long Ended = 0;
};

// Each step runs in a program of its own, as the app would, and a kill is its time limit running
// out: SIGKILL at any moment of a run must leave the tables as before or as after it.
class SyncKillTest : public testing::DevServerFixture {
 protected:
  devserver::DevServerOptions ServerOptions() const override {
    devserver::DevServerOptions options = DefaultOptions();
    options.Records = 1000;
    options.MaxPageSize = 250;
    options.KeepRequestLog = true;
    return options;
  }
  // The program's clock stands still at the reference time, and so does the server's.
  void SetUp() override {
    clock_ = platform::async::VirtualClock::Install(ReferenceTime.Ticks());
    DevServerFixture::SetUp();
  }
  void TearDown() override {
    DevServerFixture::TearDown();
    platform::core::SetCurrentClock(nullptr);
  }

  std::vector<std::string> Arguments(const std::string& mode,
                                     const std::filesystem::path& device) const {
    return {mode, device.string(), server->BaseUrl(), trusted.BundleFile().string()};
  }
  static std::vector<std::string> Environment(const std::filesystem::path& device) {
    return {"VELKARO_CACHE_DIR=" + (device / "Caches").string(),
            "VELKARO_KEY_DIR=" + (device / "Keychain").string()};
  }
  platform::ios::ChildProcessResult Program(const std::string& mode,
                                            const std::filesystem::path& device,
                                            TimeSpan limit = TimeSpan::FromSeconds(60)) const {
    return platform::ios::RunChildProcess(VELKARO_SYNC_PROGRAM, Arguments(mode, device), "", limit,
                                          Environment(device));
  }

  // Whether a request of the operation, logged after the first ones, waits for its answer.
  bool Waiting(size_t first, const std::string& operation) const {
    const auto log = server->RequestLog();
    for (size_t i = first; i < log.size(); ++i) {
      if (log[i].Operation == operation && log[i].Answered == 0) return true;
    }
    return false;
  }

  DeviceState Print(const std::filesystem::path& device) const {
    const auto printed = Program("print", device);
    EXPECT_EQ(printed.ExitCode, 0) << printed.Errors;
    const size_t entry = printed.Output.rfind("LastSyncEntry ");
    if (entry == std::string::npos) return {printed.Output, "missing"};
    return {printed.Output.substr(0, entry), printed.Output.substr(entry)};
  }

  std::filesystem::path CopyOf(const std::filesystem::path& device, const std::string& name) const {
    const auto copy = folder_.Path() / name;
    std::filesystem::copy(device, copy, std::filesystem::copy_options::recursive);
    return copy;
  }

  static RunTimes TimesOf(const std::string& output) {
    RunTimes times;
    std::istringstream lines(output);
    for (std::string word; lines >> word;) {
      if (word == "started") lines >> times.Started;
      if (word == "downloaded") lines >> times.Downloaded;
      if (word == "ended") lines >> times.Ended;
    }
    return times;
  }

  // A workspace opened in one program and the server's data changed, then the run of the mode
  // killed at a dozen moments across it and once in a page that the server holds back. A full
  // run removes the start date before it downloads, so a kill after that may leave none, and the
  // next run downloads everything.
  void Sweep(const std::string& mode, const std::string& entities) {
    const auto base = folder_.Path() / "base";
    const auto opened = Program("open", base);
    ASSERT_EQ(opened.ExitCode, 0) << opened.Errors;
    server->AdvanceRecords(300);
    const DeviceState before = Print(CopyOf(base, "before"));
    const auto whole = CopyOf(base, "whole");
    const auto run = Program(mode, whole);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const DeviceState after = Print(whole);
    ASSERT_NE(before.Tables, after.Tables);
    ASSERT_NE(before.StartDate, after.StartDate);
    const RunTimes times = TimesOf(run.Output);
    ASSERT_LT(times.Started, times.Downloaded);
    ASSERT_LT(times.Downloaded, times.Ended);

    const auto dateBefore = [&](const DeviceState& state) {
      return state.StartDate == before.StartDate ||
             (mode == "full" && state.StartDate == "LastSyncEntry none\n");
    };
    int unchanged = 0;
    int done = 0;
    // Half of the kills across the downloads, half across the store and the start date.
    constexpr int kKills = 12;
    constexpr int kHalf = kKills / 2;
    for (int kill = 0; kill < kKills; ++kill) {
      SCOPED_TRACE("kill " + std::to_string(kill));
      const auto device = CopyOf(base, "kill" + std::to_string(kill));
      const bool storing = kill >= kHalf;
      const auto from = static_cast<double>(storing ? times.Downloaded : times.Started);
      const auto to = static_cast<double>(storing ? times.Ended : times.Downloaded);
      const double at = from + (to - from) * (2 * (kill % kHalf) + 1) / (2 * kHalf);
      Program(mode, device, TimeSpan::FromMilliseconds(at));
      const DeviceState state = Print(device);
      if (state.Tables == before.Tables) {
        EXPECT_TRUE(dateBefore(state)) << state.StartDate;
        ++unchanged;
      } else {
        EXPECT_EQ(state.Tables, after.Tables);
        EXPECT_TRUE(dateBefore(state) || state.StartDate == after.StartDate) << state.StartDate;
        ++done;
      }
    }
    RecordProperty("unchanged", unchanged);
    RecordProperty("done", done);

    // The second page of the entities comes late: the run is killed while it waits for it.
    server->Fault(entities, {.From = 2, .Delay = std::chrono::seconds(5)});
    const size_t logged = server->RequestLog().size();
    const auto device = CopyOf(base, "held");
    {
      platform::ios::ChildProcess held(VELKARO_SYNC_PROGRAM, Arguments(mode, device),
                                       Environment(device));
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!Waiting(logged, entities)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        ASSERT_FALSE(held.Wait(TimeSpan::FromMilliseconds(1)).has_value());
      }
    }
    const DeviceState state = Print(device);
    EXPECT_EQ(state.Tables, before.Tables);
    EXPECT_TRUE(dateBefore(state)) << state.StartDate;
  }

  std::shared_ptr<platform::async::VirtualClock> clock_;
  platform::ios::tests::TempFolder folder_;
};

// A launch that made the tables again and ended at once, while the store of the start date was
// still busy: the next launch finds either the old schema or no start date, never the new schema
// with the old date, which would make its synchronisation only add changes to empty tables.
TEST_F(SyncKillTest, ALaunchEndedRightAfterMakingTheTablesAgainLeavesNoOldStartDate) {
  const auto device = folder_.Path() / "stale";
  const auto ended = Program("stale", device);
  ASSERT_EQ(ended.ExitCode, 0) << ended.Errors;
  EXPECT_EQ(Print(device).StartDate, "LastSyncEntry none\n");
}

TEST_F(SyncKillTest, AMergeKilledAnywhereLeavesTheTablesAsBeforeOrAsAfter) {
  Sweep("sync", "Operation05");
}

TEST_F(SyncKillTest, AReplaceKilledAnywhereLeavesTheTablesAsBeforeOrAsAfter) {
  Sweep("full", "Operation02");
}

}  // namespace
}  // namespace velkaro::test
