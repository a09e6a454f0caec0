#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/ios/common/LogArgument.h"
#include "platform/ios/common/LogFormat.h"

namespace platform::ios {

// The device's system log. Every line goes to standard error (timestamp, program and process id
// before the message), to syslog under the ident "Velkaro" once that is switched on, and to each
// capture that is open. A message is always one line: its control characters, line breaks of
// multi-line descriptions included, are written out as escapes (core::EscapeControlCharacters).
class SystemLog {
 public:
  template <class... Args>
  static void Log(LogFormat format, const Args&... args) {
    const LogArgument arguments[] = {LogArgument(args)..., LogArgument(nullptr)};
    Write(Format(format, std::span(arguments, sizeof...(Args))));
  }

  // The message of a line: each %@ takes the next argument's text form ("(null)" for none),
  // %d and %ld its number, %% is one percent sign; missing arguments count as none.
  static std::string Format(LogFormat format, std::span<const LogArgument> arguments);

  static void Write(const std::string& message);

  static void SetSyslogEnabled(bool enabled);
  static void SetStandardErrorEnabled(bool enabled);
};

// Collects the messages logged while it is open, from any thread.
class SystemLogCapture {
 public:
  SystemLogCapture();
  ~SystemLogCapture();
  SystemLogCapture(const SystemLogCapture&) = delete;
  SystemLogCapture& operator=(const SystemLogCapture&) = delete;

  std::vector<std::string> Lines() const;
  void Clear();

 private:
  friend class SystemLog;
  void Add(const std::string& message);

  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace platform::ios
