/*
 * Turns the program's arguments into a CommandLine by reading them as pairs of flag and value.
 * Whatever cannot be used ends as an ArgumentError with a text for the user, so the caller has one
 * type to catch. Most flags overwrite a default, and the last one given wins; each --delay adds an
 * entry.
 */
#include "tools/devserver/CommandLine.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"

namespace velkaro::devserver {
namespace {

using platform::core::ArgumentError;

// The whole text must be the number: "80x" stops at the x and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for the type.
template <class I>
I Number(const std::string& flag, const std::string& text, I least, I most) {
  I value{};
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || last != end || value < least || value > most) {
    throw ArgumentError(flag + " takes a whole number from " + std::to_string(least) + " to " +
                        std::to_string(most) + ", not '" + text + "'.");
  }
  return value;
}

// Empty parts are skipped, so "a,,b" gives a and b; spaces are kept as part of a name.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream parts(list);
  for (std::string name; std::getline(parts, name, ',');) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

void ReadCredentials(const std::string& file, Credentials& users) {
  std::ifstream in(file);
  if (!in) throw ArgumentError("The credentials file " + file + " cannot be read.");
  std::stringstream text;
  text << in.rdbuf();
  users.AddLines(text.str());
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments, int defaultPort) {
  CommandLine line;
  DevServerOptions& options = line.Options;
  options.Port = defaultPort;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (!flag.starts_with("--")) throw ArgumentError("'" + flag + "' is no flag.");
    if (i + 1 >= arguments.size()) throw ArgumentError(flag + " needs a value.");
    // Takes the value and steps past it, so the loop moves from flag to flag. A value may itself
    // start with "--", and "--port=80" is not split but treated as one unknown flag.
    const std::string& value = arguments[++i];
    if (flag == "--credentials") {
      ReadCredentials(value, options.Users);
    } else if (flag == "--user") {
      options.Users.Add(value);
    } else if (flag == "--port") {
      options.Port = Number<int>(flag, value, 0, 65535);
      // Set even when the number equals the default, so PortTakenText does not blame the build
      // setting for a port the user chose.
      line.PortFromBuildSetting = false;
    } else if (flag == "--seed") {
      options.Seed = Number<uint64_t>(flag, value, 0, std::numeric_limits<uint64_t>::max());
    } else if (flag == "--records") {
      options.Records = Number<int32_t>(flag, value, 0, 10'000'000);
    } else if (flag == "--max-page-size") {
      options.MaxPageSize = Number<int32_t>(flag, value, 1, 1'000'000);
    } else if (flag == "--token-lifetime") {
      options.TokenLifetimeSeconds = Number<int32_t>(flag, value, 1, 365 * 24 * 3600);
    } else if (flag == "--rights") {
      options.Rights = Names(value);
    } else if (flag == "--reference-time") {
      try {
        options.ReferenceTime = platform::core::ParseDateTime(value);
      } catch (const platform::core::FormatError&) {
        throw ArgumentError("--reference-time takes an ISO 8601 date and time, not '" + value +
                            "'.");
      }
    } else if (flag == "--ca-file") {
      line.CaFile = value;
    } else if (flag == "--acknowledgements") {
      options.AcknowledgementsFile = value;
    } else if (flag == "--delay") {
      // Split at the last colon: "Operation29:1500" gives the name Operation29 and 1500
      // milliseconds. The name must not be empty, but whether such an operation exists is not
      // checked here.
      const size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0) {
        throw ArgumentError("--delay takes OPERATION:MILLISECONDS, not '" + value + "'.");
      }
      line.Delays.emplace_back(
          value.substr(0, colon),
          std::chrono::milliseconds(Number<int32_t>(flag, value.substr(colon + 1), 0, 600000)));
    } else {
      throw ArgumentError("Unknown flag " + flag + ".");
    }
  }
  // Checked after the loop, since flags come in any order.
  if (options.Users.Empty()) {
    throw ArgumentError("No user: give --credentials FILE or --user NAME:PASSWORD.");
  }
  return line;
}

std::string CommandLine::PortTakenText(std::string_view developerHost) const {
  const std::string taken = "Port " + std::to_string(Options.Port) + " on 127.0.0.1 is taken.";
  if (!PortFromBuildSetting) return taken;
  return taken + " It is the port of the build setting VELKARO_API_HOST_DEVELOPER_MACHINE (" +
         std::string(developerHost) +
         "), where the app looks for this server: stop what listens there, or build with "
         "another setting.";
}

}  // namespace velkaro::devserver
