#pragma once

#include <sys/types.h>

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
// Returns once the program has ended.
ChildProcessResult RunChildProcess(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& input, core::TimeSpan timeLimit,
                                   const std::vector<std::string>& environment = {});

// A program started the same way that runs beside this process, such as a server: its standard
// output is read line by line while it runs, its standard input is empty and its standard error
// is this process's. Read the output it writes, or it stops once the pipe is full.
class ChildProcess {
 public:
  // Throws core::PlatformError when the program cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment = {});
  // A program still running is killed and waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The next output line without its line break; none once the output has ended or when no
  // whole line came within the time limit.
  std::optional<std::string> ReadLine(core::TimeSpan timeLimit);
  // Asks the program to stop (SIGTERM).
  void Terminate();
  // Waits at most the time limit for the program to end. Its exit code; none while it still
  // runs or when a signal ended it.
  std::optional<int> Wait(core::TimeSpan timeLimit);
  bool HasEnded() const { return ended_; }

 private:
  bool Reap(bool block);

  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  bool ended_ = false;
  std::optional<int> exitCode_;
};

}  // namespace platform::ios
