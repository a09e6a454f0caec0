#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/TimeSpan.h"

namespace platform::ios {

struct ChildProcessResult {
  // The exit status; absent when the program could not be started, was killed or ran too long.
  std::optional<int> ExitCode;
  std::string Output;
  std::string Errors;
  bool TimedOut = false;
};

// Runs a program with an argument vector (no shell) in this process's environment plus the given
// NAME=value entries, writes the input to its standard input and collects its standard output and
// error. A program still running at the time limit is killed.
ChildProcessResult RunChildProcess(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input, core::TimeSpan timeLimit,
                                   const std::vector<std::string>& environment = {});

}  // namespace platform::ios
