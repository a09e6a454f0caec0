/*
 * Drives a simulated device by text commands, one per line, from a script or standard input.
 * RunSimulatedDevice reads the options, prepares the environment and builds the device. Run then
 * takes the lines in turn: Transcribed gives the text to log, Execute does the work and returns
 * what to print, and Screenshot records the result. A line that throws ends the run with code 1.
 * The step label and step count belong to the runner and carry over from line to line.
 */
#include "platform/ios/app/DeviceRunner.h"

#include <fmt/format.h>
#include <malloc.h>

#include <boost/json/serialize.hpp>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/async/ProcessEnd.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"
#include "platform/core/Text.h"
#include "platform/ios/app/Notification.h"
#include "platform/ios/app/ScannerKit.h"
#include "platform/ios/app/ScreenCommands.h"
#include "platform/ios/app/WaitCondition.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ui/Entry.h"
#include "velkaro/BuildSettings.h"

namespace platform::ios {

namespace {

// Two digits make one byte in either case: "0aFF" gives 10 and 255.
std::vector<uint8_t> FromHex(std::string_view hex) {
  // The even length is what makes reading hex[i + 1] in the loop valid.
  if (hex.empty() || hex.size() % 2 != 0) throw core::ArgumentError("token takes hex bytes.");
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      throw core::ArgumentError("token takes hex bytes.");
    };
    bytes.push_back(static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  }
  return bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw core::ArgumentError("Cannot read " + path.string() + ".");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The minor part may be left out: "13" gives 13.0 and "13.4" gives 13.4.
SystemVersion VersionOf(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::optional<int32_t> major = core::TryParseInt32(text.substr(0, dot));
  const std::optional<int32_t> minor = dot == std::string_view::npos
                                           ? std::optional<int32_t>(0)
                                           : core::TryParseInt32(text.substr(dot + 1));
  if (!major || !minor || *major < 0 || *minor < 0) {
    throw core::ArgumentError("version takes MAJOR.MINOR.");
  }
  return SystemVersion{*major, *minor};
}

struct CommandLine {
  std::string_view Command;
  std::string_view Argument;
};

// Cuts at the first space: "tap  Log in" gives "tap" and "Log in". Without a space the argument is
// empty. Both parts are views into the line, which must outlive them.
CommandLine Split(std::string_view line) {
  const std::string_view trimmed = core::Trim(line);
  const std::size_t space = trimmed.find(' ');
  return {trimmed.substr(0, space), space == std::string_view::npos
                                        ? std::string_view()
                                        : core::Trim(trimmed.substr(space + 1))};
}

// A label fit for a file name: letters, digits, '_' and '-', one '_' for any other character.
std::string StepLabel(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  std::string label;
  for (std::size_t i = 0; i < text.size() && label.size() < kLongest; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character whose first byte already gave its '_',
    // so "Größe 2" becomes "Gr__e_2".
    if ((c & 0xC0) == 0x80) continue;
    label +=
        (c < 0x80 && std::isalnum(c) != 0) || c == '_' || c == '-' ? static_cast<char>(c) : '_';
  }
  return label;
}

// What the user sees of the delivered notification.
PlatformDictionary DeliveredContent(const NotificationContent& content) {
  PlatformDictionary shown = content.ToDeliveredValue();
  // The user info is data for the app and is not displayed, so it is dropped from this copy.
  shown.Remove("userInfo");
  return shown;
}

}  // namespace

// Carries out one command and returns the text to print, empty for commands that have none. Wrong
// arguments and failed actions throw, and Run turns that into the error message. A command not
// known here is left to ScreenCommands.
std::string DeviceRunner::Execute(std::string_view line) {
  const auto [command, argument] = Split(line);
  const auto noArgument = [&] {
    if (!argument.empty()) throw core::ArgumentError(std::string(command) + " takes no argument.");
  };
  const auto needArgument = [&] {
    if (argument.empty()) throw core::ArgumentError(std::string(command) + " needs an argument.");
  };

  if (command == "launch") {
    if (argument.empty()) {
      device_.Launch();
    } else {
      // With JSON, the launch is one caused by a local notification that carries this user info.
      device_.Launch(LocalNotification{{}, ParseJsonObject(argument, "The user info")});
    }
  } else if (command == "activate") {
    noArgument();
    device_.Activate();
  } else if (command == "background") {
    noArgument();
    device_.MoveToBackground();
  } else if (command == "foreground") {
    noArgument();
    device_.ReturnToForeground();
  } else if (command == "fetch") {
    noArgument();
    device_.PerformBackgroundFetch();
  } else if (command == "token") {
    // No separate argument check is needed, since FromHex refuses an empty text.
    device_.DeliverDeviceToken(FromHex(argument));
  } else if (command == "push") {
    needArgument();
    // A relative path starts at the base folder, while an absolute one replaces it.
    const std::filesystem::path file = baseFolder_ / std::filesystem::path(std::string(argument));
    const std::string bytes = ReadFile(file);
    // The device gets the parsed push together with the file's exact bytes, which a new
    // serialisation might not reproduce.
    return SerializeJson(
        DeliveredContent(device_.DeliverPush(ParseJsonObject(bytes, "The push"), bytes)));
  } else if (command == "action") {
    needArgument();
    std::string identifier(argument);
    // Short names for the two system actions; any other text is taken as the identifier itself.
    if (argument == "default") identifier = NotificationResponse::DefaultActionIdentifier;
    if (argument == "dismiss") identifier = NotificationResponse::DismissActionIdentifier;
    if (!device_.ChooseAction(identifier)) {
      throw core::InvalidOperationError("No delivered notification to answer.");
    }
  } else if (command == "scan") {
    needArgument();
    std::vector<std::string> codes;
    std::istringstream words{std::string(argument)};
    // Words separated by white space are the codes of one scan: "scan A B" queues a single scan
    // with two codes.
    for (std::string code; words >> code;) codes.push_back(code);
    ScannerKit::Shared().EnqueueScan(std::move(codes));
  } else if (command == "scan-leave") {
    noArgument();
    ScannerKit::Shared().EnqueueUserLeaving();
  } else if (command == "connectivity") {
    if (argument != "on" && argument != "off") throw core::ArgumentError("connectivity on|off.");
    device_.SetConnected(argument == "on");
  } else if (command == "clock") {
    const std::optional<core::DateTime> utc =
        core::ParseExact(argument, "yyyy-MM-dd'T'HH:mm:ss'Z'", core::Culture::Invariant());
    if (!utc) throw core::ArgumentError("clock takes YYYY-MM-DDTHH:MM:SSZ.");
    // The quoted 'Z' in the format is only a literal to match, so the kind is set to UTC
    // explicitly.
    device_.SetClock(core::DateTime::SpecifyKind(*utc, core::DateTimeKind::Utc));
  } else if (command == "timezone") {
    needArgument();
    device_.SetTimeZone(argument);
  } else if (command == "version") {
    device_.SetSystemVersion(VersionOf(argument));
  } else if (command == "language") {
    needArgument();
    device_.SetPreferredLanguage(std::string(argument));
  } else if (command == "platform") {
    needArgument();
    device_.SetPlatformName(std::string(argument));
  } else if (command == "wait") {
    noArgument();
    device_.WaitUntilIdle();
  } else if (command == "wait-for") {
    WaitFor(argument);
  } else if (command == "dump") {
    noArgument();
    return SerializeJson(device_.State());
  } else if (command == "shown") {
    noArgument();
    return boost::json::serialize(device_.Screen().Shown());
  } else if (command == "repeat") {
    return Repeat(argument);
  } else if (command == "step") {
    // The label stays in use for the screenshots of all following commands until the next step.
    label_ = StepLabel(argument);
    if (label_.empty()) throw core::ArgumentError("step needs a label.");
  } else {
    ScreenCommands::Execute(device_.Screen(), command, argument, baseFolder_);
  }
  return {};
}

// Runs the rest of the line through Execute each time, so repeats nest: "repeat 2 repeat 3 X" runs
// X six times. If a round throws, the text of the earlier rounds is lost with it.
std::string DeviceRunner::Repeat(std::string_view argument) {
  const auto [count, line] = Split(argument);
  const std::optional<int32_t> times = core::TryParseInt32(count);
  if (!times || *times < 1 || line.empty()) {
    throw core::ArgumentError("repeat takes a count from 1 and a command.");
  }
  std::string printed;
  for (int32_t i = 0; i < *times; ++i) {
    const std::string once = Execute(line);
    // A newline goes only between two non-empty texts, so silent rounds leave no blank lines.
    if (!printed.empty() && !once.empty()) printed += '\n';
    printed += once;
  }
  return printed;
}

// Gives the line as the transcript shows it, with typing into a hidden field masked. It must run
// before the line itself, because it asks the screen about the present focus.
std::string DeviceRunner::Transcribed(std::string_view line) {
  const auto [command, argument] = Split(line);
  if (command == "repeat") {
    const auto [count, repeated] = Split(argument);
    // Looks inside a repeat, however deeply nested, so that typing there is masked as well.
    return fmt::format("repeat {} {}", count, Transcribed(repeated));
  }
  // The running test comes first, since the screen is consulted only for a running device.
  if (command == "type" && device_.IsRunning() && device_.Screen().TypingIsHidden()) {
    return "type " + ui::Entry::Masked(argument);
  }
  return std::string(core::Trim(line));
}

// Returns the file name for the transcript, or an empty text when no folder is set or the device
// is not running.
std::string DeviceRunner::Screenshot(const std::string& name) {
  if (screenshotFolder_.empty() || !device_.IsRunning()) return {};
  std::filesystem::create_directories(screenshotFolder_);
  device_.Screen().Screenshot(screenshotFolder_ / name);
  return name;
}

// Waits until the condition holds or the limit has passed. The error then names the pages shown,
// to tell a slow page from a wrong one.
void DeviceRunner::WaitFor(std::string_view argument) {
  const WaitCondition condition =
      WaitCondition::Parse(argument, [this] { return device_.TelemetrySinceLaunch(); });
  DeviceScreen& screen = device_.Screen();
  if (!screen.WaitUntil(condition.Holds, waitLimit_)) {
    throw core::InvalidOperationError(fmt::format("{} within {:g} s; the shown pages: {}.",
                                                  condition.Failure, waitLimit_.TotalSeconds(),
                                                  screen.ShownPagesText()));
  }
}

// Returns 0 when all lines have run and 1 at the first failure; the lines after it are not read.
int DeviceRunner::Run(std::istream& commands, std::ostream& output, std::ostream& errors) {
  int number = 0;
  for (std::string line; std::getline(commands, line);) {
    // Counts blank and comment lines too, so the numbers in messages match the script.
    ++number;
    const std::string_view trimmed = core::Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    try {
      // Read before the line runs, while the focus is where the typing goes.
      const std::string transcribed = Transcribed(trimmed);
      const auto started = std::chrono::steady_clock::now();
      const std::string printed = Execute(trimmed);
      // The time is taken before the screenshot, so it covers the command alone.
      if (timing_) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        errors << fmt::format("time {:.3f} ms: {}", took.count(), transcribed) << std::endl;
      }
      std::string shot;
      // A step command only names what follows, so it takes no number and no picture.
      if (Split(trimmed).Command != "step") {
        ++steps_;
        // The seventh command gives "step-007.png", or "007-login.png" under the label "login".
        shot = Screenshot(label_.empty() ? fmt::format("step-{:03}.png", steps_)
                                         : fmt::format("{:03}-{}.png", steps_, label_));
      }
      output << "line " << number << ": " << transcribed << (shot.empty() ? "" : " -> " + shot)
             << "\n";
      if (!printed.empty()) output << printed << "\n";
      // Flushed per command, so a program that feeds commands through a pipe can read each answer
      // before it sends the next.
      output.flush();
    } catch (const std::exception& error) {
      errors << "line " << number << ": " << error.what() << "\n";
      try {
        // A command that throws has not been counted yet, hence the 1: after four good commands
        // the picture is "005-failed.png".
        const std::string shot = Screenshot(fmt::format("{:03}-failed.png", steps_ + 1));
        if (!shot.empty()) errors << "The screen then: " << shot << "\n";
      } catch (const std::exception& screenshotError) {
        errors << "No screenshot: " << screenshotError.what() << "\n";
      }
      return 1;
    }
  }
  return 0;
}

namespace {

// Points what finds the device's folders by the environment (the keyed cache, the notification
// service) at the device for as long as it runs; a program sets it before any thread starts.
class DeviceDirEnvironment {
 public:
  explicit DeviceDirEnvironment(const std::filesystem::path& folder) {
    // Copied into a string, because the setenv call may invalidate the pointer. An absent optional
    // means the variable was unset, which differs from empty and is restored as such.
    if (const char* earlier = std::getenv(kName)) earlier_ = earlier;
    ::setenv(kName, folder.c_str(), 1);
  }
  ~DeviceDirEnvironment() {
    if (earlier_) {
      ::setenv(kName, earlier_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }
  // A copy would restore the variable a second time, possibly while the device still runs.
  DeviceDirEnvironment(const DeviceDirEnvironment&) = delete;
  DeviceDirEnvironment& operator=(const DeviceDirEnvironment&) = delete;

 private:
  static constexpr const char* kName = "VELKARO_DEVICE_DIR";
  std::optional<std::string> earlier_;
};

// The commands are over, so the process's end begins while the device is still there: what
// waits for the server or the user is ended and the rest of the work settles, with its objects
// alive; the program's main then ends the process's work for good (ProcessEnd::End).
int AfterTheEndBegan(int code) {
  async::ProcessEnd::Begin(core::TimeSpan::FromSeconds(2));
  return code;
}

}  // namespace

// Runs the program and returns its exit code: 64 for wrong options, 66 for a script that cannot be
// opened, otherwise the result of the run, with 1 for an exception. The device folder must be in
// the environment before the device is built.
int RunSimulatedDevice(int argc, char** argv, SimulatedDevice::DelegateFactory factory) {
  // A device maps large blocks of its own and unmaps them when freed. The allocator's default
  // raises that bound after each large free, and then keeps the synchronisation's freed pages
  // and page lists in its heaps, beside the dashboard built after them.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  DeviceSettings settings;
  settings.SuiteName = std::string(velkaro::build::AppGroupSuiteName);
  std::optional<std::filesystem::path> script;
  std::filesystem::path screenshots;
  bool timing = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--timing") {
      timing = true;
    } else if ((option == "--script" || option == "--device-dir" || option == "--extension" ||
                option == "--screenshots") &&
               i + 1 < argc) {
      const std::string value = argv[++i];
      if (option == "--script") script = value;
      if (option == "--device-dir") settings.Folder = value;
      if (option == "--extension") settings.ExtensionProgram = value;
      if (option == "--screenshots") screenshots = value;
    } else {
      std::cerr << "Usage: " << (argc > 0 ? argv[0] : "velkaro")
                << " [--script FILE] [--device-dir DIR] [--extension PROGRAM]"
                   " [--screenshots DIR] [--timing]\n";
      return 64;
    }
  }
  // Declared outside the try block, so the variable is restored only after the device has been
  // destroyed.
  std::optional<DeviceDirEnvironment> deviceDir;
  if (!settings.Folder.empty()) {
    // Made absolute, so the path stays right for a process with another working directory.
    settings.Folder = std::filesystem::absolute(settings.Folder);
    deviceDir.emplace(settings.Folder);
  }
  // The extension is looked for in order: the option, then a non-empty environment variable, then
  // a program beside this executable. If none is found, the setting stays empty and the device
  // runs without one.
  if (!settings.ExtensionProgram) {
    if (const char* program = std::getenv("VELKARO_NOTIFICATION_SERVICE"); program && *program) {
      settings.ExtensionProgram = program;
    } else {
      std::error_code error;
      const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
      const std::filesystem::path beside = self.parent_path() / "velkaro-notification-service";
      // The error is tested first, because a failed link read leaves no usable path.
      if (!error && std::filesystem::exists(beside)) settings.ExtensionProgram = beside.string();
    }
  }
  try {
    SimulatedDevice device(std::move(factory), settings);
    if (script) {
      std::ifstream commands(*script);
      if (!commands) {
        std::cerr << "Cannot read " << script->string() << ".\n";
        return 66;
      }
      // Files named in a script are found relative to the script's folder, not the working
      // directory.
      DeviceRunner runner(device, script->parent_path());
      runner.SetScreenshotFolder(screenshots);
      runner.SetTiming(timing);
      // The argument is evaluated first, so the end begins after the last command but before the
      // device goes out of scope.
      return AfterTheEndBegan(runner.Run(commands, std::cout, std::cerr));
    }
    // Without a script the commands come from standard input, and the runner keeps its default
    // base folder.
    DeviceRunner runner(device);
    runner.SetScreenshotFolder(screenshots);
    runner.SetTiming(timing);
    return AfterTheEndBegan(runner.Run(std::cin, std::cout, std::cerr));
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}

}  // namespace platform::ios
