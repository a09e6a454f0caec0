#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::e2e {

// The runner's output read back: one entry per command that ran, with the step it belongs to,
// its screenshot and the lines it printed.
class Transcript {
 public:
  struct Command {
    int Number = 0;
    // As the transcript shows it, without the screenshot.
    std::string Line;
    // The label of the last step line before it; empty before the first.
    std::string Step;
    // Empty when none was written.
    std::string Screenshot;
    std::vector<std::string> Printed;
  };

  explicit Transcript(std::string_view output);

  const std::vector<Command>& Commands() const { return commands_; }
  // The first command of the step whose line starts with the prefix.
  std::optional<Command> Find(std::string_view step, std::string_view prefix) const;

 private:
  std::vector<Command> commands_;
};

}  // namespace velkaro::e2e
