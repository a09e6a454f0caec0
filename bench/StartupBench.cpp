// From process start to the first drawn page of a first launch (the login page), each iteration
// a new process on a fresh device folder, since launch is once per process. The process is started
// here and timed until its runner reports that it has drawn the window with that page (the
// "screenshot" after "launch" and "wait-for"), so the program's loading, its start-up and one
// drawing count, its exit does not. The same is measured, in the same iterations, for an app that
// draws one page of the toolkit with one label and nothing else; "ratio" is the app's time over
// the empty app's. The goal is at most 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/TimeSpan.h"
#include "platform/ios/common/ChildProcess.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace {

const platform::core::TimeSpan kLimit = platform::core::TimeSpan::FromSeconds(60);

// The milliseconds from starting the program until it has drawn its first page, the one the
// condition waits for.
double FirstPageMilliseconds(const char* program, const std::string& condition) {
  const platform::ios::tests::TempFolder folder;
  std::ofstream(folder.Path() / "script.txt")
      << "launch\nwait-for " << condition << "\nscreenshot first.png\n";
  const auto start = std::chrono::steady_clock::now();
  platform::ios::ChildProcess child(program, {"--device-dir", (folder.Path() / "device").string(),
                                              "--script", (folder.Path() / "script.txt").string()});
  // The runner writes each line once it has run it; the third one draws.
  std::optional<double> drawn;
  while (const std::optional<std::string> line = child.ReadLine(kLimit)) {
    if (!drawn && line->starts_with("line 3:")) {
      drawn = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }
  }
  if (child.Wait(kLimit) != 0 || !drawn) {
    throw std::runtime_error(std::string(program) + " did not draw its first page.");
  }
  return *drawn;
}

void RunLaunches(benchmark::State& state, const char* program, const std::string& condition,
                 bool withBaseline) {
  double app = 0;
  double baseline = 0;
  for (auto _ : state) {
    const double milliseconds = FirstPageMilliseconds(program, condition);
    state.SetIterationTime(milliseconds / 1000.0);
    app += milliseconds;
    if (withBaseline) baseline += FirstPageMilliseconds(VELKARO_EMPTY_APP, "name EmptyLabel");
  }
  if (withBaseline && baseline > 0) state.counters["ratio"] = app / baseline;
}

void AppLaunchToLoginPage(benchmark::State& state) {
  RunLaunches(state, VELKARO_PROGRAM, "page LoginPage", true);
}
// A process per iteration: a fixed count, as the manual times are far below the run time.
BENCHMARK(AppLaunchToLoginPage)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void EmptyAppLaunch(benchmark::State& state) {
  RunLaunches(state, VELKARO_EMPTY_APP, "name EmptyLabel", false);
}
BENCHMARK(EmptyAppLaunch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
