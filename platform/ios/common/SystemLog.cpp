/*
 * Builds log lines from a format and its arguments and hands each line to standard error, syslog
 * and the open captures. Log calls Format and passes the result to Write, which escapes it and
 * delivers it under one process-wide mutex, so the outputs get the lines in the same order.
 * Captures register and remove themselves under that same mutex.
 */
#include "platform/ios/common/SystemLog.h"

#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/core/DateTime.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Text.h"

namespace platform::ios {

namespace {

// The mutex guards the other two members. The captures are not owned: each pointer is valid from
// its capture's constructor to its destructor.
struct LogState {
  std::mutex mutex;
  std::vector<SystemLogCapture*> captures;
  bool syslogOpen = false;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

std::atomic<bool> syslogEnabled{false};
std::atomic<bool> standardErrorEnabled{true};

}  // namespace

// Arguments are taken in order. With two placeholders and one argument, the second placeholder
// gets a null argument.
std::string SystemLog::Format(LogFormat format, std::span<const LogArgument> arguments) {
  const std::string_view text = format.Text();
  std::string message;
  std::size_t next = 0;
  const auto argument = [&]() -> LogArgument {
    return next < arguments.size() ? arguments[next++] : LogArgument(nullptr);
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    // The text up to the next placeholder goes over at once.
    const std::size_t percent = std::min(text.find('%', at), text.size());
    message.append(text, at, percent - at);
    at = percent;
    if (at >= text.size()) break;
    if (at + 1 >= text.size()) {
      message += '%';
      continue;
    }
    const char kind = text[at + 1];
    if (kind == '@') {
      message += argument().ObjectText();
      ++at;
    } else if (kind == 'd') {
      message += argument().IntegerText(false);
      ++at;
    } else if (kind == 'l') {
      // With the loop's own step this passes the three characters of "%ld": from 0 to 2 here, then
      // to 3.
      message += argument().IntegerText(true);
      at += 2;
    } else {
      // "%%" ends up here: one sign is written, both are passed and no argument is used.
      message += '%';
      ++at;
    }
  }
  return message;
}

void SystemLog::Write(const std::string& message) {
  // Texts from a push or a reply end up here: none may end the line or steer a terminal.
  const std::string line = core::EscapeControlCharacters(message);
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (standardErrorEnabled.load()) {
    const std::string stamp = core::FormatDateTime(core::DateTime::Now(), "yyyy-MM-dd HH:mm:ss.fff",
                                                   core::Culture::Invariant());
    std::fprintf(stderr, "%s %s[%d] %s\n", stamp.c_str(), program_invocation_short_name,
                 static_cast<int>(::getpid()), line.c_str());
  }
  if (syslogEnabled.load()) {
    // openlog runs once, before the first line sent to syslog. The line goes in as an argument of
    // "%s", so percent signs in it are not read as placeholders.
    if (!state.syslogOpen) {
      ::openlog("Velkaro", LOG_PID, LOG_USER);
      state.syslogOpen = true;
    }
    ::syslog(LOG_NOTICE, "%s", line.c_str());
  }
  for (SystemLogCapture* capture : state.captures) capture->Add(line);
}

void SystemLog::SetSyslogEnabled(bool enabled) { syslogEnabled.store(enabled); }

void SystemLog::SetStandardErrorEnabled(bool enabled) { standardErrorEnabled.store(enabled); }

SystemLogCapture::SystemLogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

// Waits for a Write in progress, which may be using this capture; after the removal no later Write
// can reach it.
SystemLogCapture::~SystemLogCapture() {
  std::lock_guard lock(State().mutex);
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> SystemLogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void SystemLogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// Write calls this with the state's mutex held, so the order is state first, capture second. Lines
// and Clear take only the capture's mutex and so cannot deadlock with it.
void SystemLogCapture::Add(const std::string& message) {
  std::lock_guard lock(mutex_);
  lines_.push_back(message);
}

}  // namespace platform::ios
