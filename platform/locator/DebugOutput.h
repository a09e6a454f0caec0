#pragma once

#include <functional>
#include <string_view>

namespace platform::locator {

// The debug output channel: diagnostic lines kept apart from the loggers and their sinks.
class DebugOutput final {
 public:
  using Writer = std::function<void(std::string_view line)>;

  DebugOutput() = delete;

  // Safe to call from any thread.
  static void WriteLine(std::string_view line);
  // Sends later lines to the writer; null restores standard error.
  static void SetWriter(Writer writer);
};

}  // namespace platform::locator
