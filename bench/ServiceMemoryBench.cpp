// Peak resident memory of the built notification service, started as a program the way the
// device runner starts it, on a device folder of its own: once with a plain push (delivered
// unchanged, nothing sent) and once with the demo's composite push, acknowledged over verified
// HTTPS to the development server started on the developer-machine port. Beside each stands the
// floor of this machine: a small C program that makes the same POST with OpenSSL and nothing
// else. The goals are at most 4.5 MB for the plain push, and for the acknowledged one at most 1.1
// times the floor's peak, which "peak_to_floor" gives.
//
// Each program is started through a small parent that reports its peak: Linux keeps a process's
// high-water mark across execve, so a program started straight from this benchmark would report
// at least the benchmark's own peak, whatever it holds itself.
//
// The server takes the developer-machine port: run this alone, like the e2e tests.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformValue.h"
#include "platform/ios/common/UserDefaults.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerProgram.h"
#include "velkaro/BuildSettings.h"

extern char** environ;

namespace {

constexpr const char* PlainPush = R"({"aps":{"alert":"plain","badge":4,"mutable-content":1}})";

std::string Contents(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Run {
  double Seconds = 0;
  double PeakMegabytes = 0;
};

long OwnPeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The child's peak from the small parent's report, refused where it cannot be the child's own:
// no more than the parent held when it forked, or the benchmark's own figure.
double ChildPeakMegabytes(const std::string& program, const std::string& report) {
  long child = 0;
  long parent = 0;
  if (!(std::istringstream(Contents(report)) >> child >> parent)) {
    throw std::runtime_error("No peak was reported for " + program);
  }
  if (child <= parent || child == OwnPeakKb()) {
    throw std::runtime_error("The peak reported for " + program + " (" + std::to_string(child) +
                             " kB) is not its own: its parent held " + std::to_string(parent) +
                             " kB, the benchmark " + std::to_string(OwnPeakKb()) + " kB");
  }
  return static_cast<double>(child) / 1024.0;
}

// Runs the program to its end under the small parent, its standard error in a file.
Run Measure(const std::string& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const std::string& errors) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  entries.insert(entries.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string report = errors + ".peak";
  std::vector<std::string> words{VELKARO_PEAK_MEMORY, report, program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned =
      posix_spawn(&pid, VELKARO_PEAK_MEMORY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("Cannot start " + program);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("Cannot wait for " + program);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(program + " failed:\n" + Contents(errors));
  }
  return Run{took.count(), ChildPeakMegabytes(program, report)};
}

// A device whose app chose the developer-machine environment, and the development server.
class Device {
 public:
  Device()
      : server_(VELKARO_DEVSERVER,
                {"--credentials", VELKARO_DEMO_ACCOUNT, "--seed", "2026", "--ca-file",
                 folder_.File("ca.pem"), "--acknowledgements", folder_.File("acks.jsonl")}) {
    platform::ios::DeviceFolders::SetRoot(folder_.Path());
    platform::ios::UserDefaults(std::string(velkaro::build::AppGroupSuiteName))
        .Set("ApiUrl", platform::ios::PlatformValue("5"));
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
    std::ofstream(folder_.File("plain.json")) << PlainPush;
  }

  Run Service(const std::string& push) const {
    return Measure(
        VELKARO_NOTIFICATION_SERVICE, {push},
        {"VELKARO_DEVICE_DIR=" + folder_.Path().string(), "VELKARO_CA_BUNDLE=" + server_.CaFile()},
        folder_.File("service.log"));
  }
  std::string ServiceLog() const { return Contents(folder_.File("service.log")); }
  Run Floor() const {
    const std::string host(velkaro::build::ApiHostDeveloperMachine);
    const std::size_t colon = host.rfind(':');
    return Measure(VELKARO_ACKNOWLEDGEMENT_FLOOR,
                   {host.substr(0, colon), host.substr(colon + 1),
                    "/velkaro.api/private/acknowledgenotifications/demo-installation-0001",
                    R"({ "Notifications":[5101,5102]})", server_.CaFile()},
                   {}, folder_.File("floor.log"));
  }
  std::string PlainPushFile() const { return folder_.File("plain.json"); }

 private:
  platform::ios::tests::TempFolder folder_;
  velkaro::testing::DevServerProgram server_;
};

// Runs the push through the service and the floor's POST once per iteration. A failure stops the
// server before it ends the program, so that no server outlives it on the port.
void MeasurePeaks(benchmark::State& state, bool acknowledged) {
  std::optional<Device> device;
  device.emplace();
  double peak = 0;
  double floor = 0;
  int runs = 0;
  for (auto _ : state) {
    try {
      const Run run = device->Service(acknowledged ? VELKARO_DEMO_PUSH : device->PlainPushFile());
      state.SetIterationTime(run.Seconds);
      peak += run.PeakMegabytes;
      floor += device->Floor().PeakMegabytes;
      ++runs;
      const std::string log = device->ServiceLog();
      // Only an acknowledgement the server took counts; a plain push logs nothing.
      if (acknowledged ? log.find("Status Code: 2") == std::string::npos : !log.empty()) {
        throw std::runtime_error("The service did not do what the push asks:\n" + log);
      }
    } catch (...) {
      device.reset();
      throw;
    }
  }
  state.counters["peak_MB"] = peak / runs;
  state.counters["floor_MB"] = floor / runs;
  state.counters["peak_to_floor"] = peak / floor;
}

void PlainPushPeakMemory(benchmark::State& state) { MeasurePeaks(state, false); }
BENCHMARK(PlainPushPeakMemory)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void AcknowledgedPushPeakMemory(benchmark::State& state) { MeasurePeaks(state, true); }
BENCHMARK(AcknowledgedPushPeakMemory)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
