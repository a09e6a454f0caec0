// From the launch command to the first real screen of a first launch (the login page), each
// iteration a new process on a fresh device folder, since launch is once per process. The time
// is what the device runner measures for the two commands "launch" and "wait-for", so process
// start and exit stay out. The same is measured for an app that shows one page and nothing else;
// the app's launch counter "ratio" is its time over the empty app's. The goal is at most 100 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/ios/common/ChildProcess.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace {

// The milliseconds of "launch" and "wait-for CONDITION" that the runner's timing lines give.
double LaunchMilliseconds(const char* program, const std::string& condition) {
  const platform::ios::tests::TempFolder folder;
  std::ofstream(folder.Path() / "script.txt") << "launch\nwait-for " << condition << "\n";
  const platform::ios::ChildProcessResult run = platform::ios::RunChildProcess(
      program,
      {"--device-dir", (folder.Path() / "device").string(), "--script",
       (folder.Path() / "script.txt").string(), "--timing"},
      "", platform::core::TimeSpan::FromSeconds(60));
  if (run.ExitCode != 0) throw std::runtime_error(run.Errors);
  double total = 0;
  std::istringstream lines(run.Errors);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("time ")) continue;
    total += std::stod(line.substr(5));
  }
  return total;
}

void RunLaunches(benchmark::State& state, const char* program, const std::string& condition,
                 bool withBaseline) {
  double app = 0;
  double baseline = 0;
  for (auto _ : state) {
    const double milliseconds = LaunchMilliseconds(program, condition);
    state.SetIterationTime(milliseconds / 1000.0);
    app += milliseconds;
    if (withBaseline) baseline += LaunchMilliseconds(VELKARO_EMPTY_APP, "name EmptyLabel");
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
