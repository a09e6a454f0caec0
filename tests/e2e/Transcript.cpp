/*
 * Reads the runner's output in one pass: a line in the command format starts a new entry, and
 * other lines are added to the latest entry, or dropped before the first.
 */
#include "tests/e2e/Transcript.h"

#include <regex>
#include <sstream>

namespace velkaro::e2e {

Transcript::Transcript(std::string_view output) {
  static const std::regex commandLine(R"(^line (\d+): (.*?)(?: -> (\S+\.png))?$)");
  std::istringstream lines{std::string(output)};
  std::string step;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, commandLine)) {
      if (!commands_.empty()) commands_.back().Printed.push_back(line);
      continue;
    }
    Command command{std::stoi(match[1].str()), match[2].str(), step, match[3].str(), {}};
    // The entry already holds the previous label, so a step line counts under the step before it,
    // and the new label applies from the next command.
    if (command.Line.starts_with("step ")) step = command.Line.substr(5);
    commands_.push_back(std::move(command));
  }
}

std::optional<Transcript::Command> Transcript::Find(std::string_view step,
                                                    std::string_view prefix) const {
  for (const Command& command : commands_) {
    if (command.Step == step && command.Line.starts_with(prefix)) return command;
  }
  return std::nullopt;
}

}  // namespace velkaro::e2e
