#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TimeSpan.h"
#include "platform/ios/common/ExtensionClassRegistry.h"
#include "platform/ios/common/NotificationContent.h"

namespace platform::ios {

class UrlSession;

struct ExtensionHostOptions {
  // How long the extension may take before its time runs out.
  core::TimeSpan Budget = core::TimeSpan::FromSeconds(30);
  std::string ClassName = "NotificationService";
  // Where the push is read from; standard input when absent.
  std::optional<std::string> File;
  // How long the host waits, after delivery, for the receive call to return, so that what it
  // logs is not lost.
  core::TimeSpan ReceiveWait = core::TimeSpan::FromSeconds(20);
  // How long the host waits for URL tasks still running beyond their session's task limit: a
  // task that fails by its limit is ended by it first, and what its completion logs is not lost.
  core::TimeSpan UrlTaskGrace = core::TimeSpan::FromSeconds(2);
  // How long the host waits for a delivery after calling the time-expiry entry point.
  core::TimeSpan ExpiryGrace = core::TimeSpan::FromSeconds(2);
};

struct ExtensionHostResult {
  // 0 when content was delivered; 2 when the input is refused (larger than MaxPushBytes, or not
  // a JSON object); 1 when no content was delivered.
  int ExitCode = 1;
  std::optional<NotificationContent> Delivered;
  bool TimeExpired = false;
  // True when the extension's receive call had not returned when the host finished.
  bool ReceiveStillRunning = false;
  // True when URL tasks of the session waited for had not completed when the host finished.
  bool UrlTasksStillRunning = false;
};

// Runs one push through a notification service extension, as the system does:
//
//   velkaro-notification-service [--budget SECONDS] [--class NAME] [FILE]
//
// It reads one push (a JSON object as the push service delivers it) from FILE or standard input,
// creates the extension object by class name, calls its receive entry point on a worker thread,
// calls the time-expiry entry point when the budget runs out, writes the delivered content as one
// JSON object on standard output, waits a bounded time for the receive call to return (unless the
// time ran out) and for outstanding URL tasks (their task limit and a grace), and exits 0. Pushes
// are a few KiB: an input of more than MaxPushBytes is refused without being read further. It exits
// non-zero only when the input is refused or no content was delivered. Log lines go to standard
// error, and to syslog when VELKARO_SYSLOG is 1.
class ExtensionHost {
 public:
  static constexpr std::size_t MaxPushBytes = 64 * 1024;

  explicit ExtensionHost(ExtensionClassRegistry registry) : registry_(std::move(registry)) {}

  // Throws ArgumentError for an unknown option, a missing value or a budget that is not a
  // number of seconds of at least 0.
  static ExtensionHostOptions ParseArguments(const std::vector<std::string>& arguments);

  // The URL session waited for is the shared one unless given; a shared session that was never
  // made, because nothing started a task, is not made to be waited for.
  ExtensionHostResult Run(const ExtensionHostOptions& options, std::istream& input,
                          std::ostream& output, std::ostream& errors,
                          std::shared_ptr<UrlSession> session = nullptr) const;

  // The program: arguments, standard streams, exit code. Ends the process itself when the
  // extension's receive call or a URL task is still running, since nothing may outlive the
  // request.
  int Main(int argc, char** argv) const;

 private:
  ExtensionClassRegistry registry_;
};

}  // namespace platform::ios
