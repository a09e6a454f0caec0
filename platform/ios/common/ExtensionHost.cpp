/*
 * Takes one push from bytes to delivered content: it is read, parsed, turned into a request and
 * passed to an extension on a worker thread. The worker and the host share two objects, one
 * holding the first delivered content and one recording that the receive call returned. The host
 * waits for content first, gives the extension a last chance when the budget is spent, writes the
 * result, and only then waits for leftover work. Main turns the outcome into an exit code and ends
 * the process directly when work is still running.
 */
#include "platform/ios/common/ExtensionHost.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"
#include "platform/ios/common/ContentDelivery.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/UrlSession.h"

namespace platform::ios {

namespace {

// Held through shared_ptr by both the host and the worker, so it outlives Run if the worker is
// detached. Mutex guards Returned.
struct Receiver {
  std::shared_ptr<NotificationServiceExtension> Extension;
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Returned = false;

  bool WaitForReturn(core::TimeSpan limit) {
    std::unique_lock lock(Mutex);
    // The flag is tested before any waiting, so a zero limit simply reads its current state.
    return Changed.wait_for(lock, std::chrono::microseconds(limit.Ticks() / 10),
                            [this] { return Returned; });
  }
};

// A larger input is told apart without reading all of it.
std::string ReadAtMost(std::istream& input, std::size_t count) {
  std::string text(count, '\0');
  input.read(text.data(), static_cast<std::streamsize>(count));
  // Cuts the buffer to the bytes actually read, as a short input ends before count.
  text.resize(static_cast<std::size_t>(input.gcount()));
  return text;
}

}  // namespace

ExtensionHostOptions ExtensionHost::ParseArguments(const std::vector<std::string>& arguments) {
  ExtensionHostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--budget" || argument == "--class") {
      if (i + 1 >= arguments.size()) throw core::ArgumentError(argument + " needs a value.");
      // Advancing i consumes the value, so it is not parsed again as an argument: in "--budget 5
      // push.json", 5 is the budget and push.json the file.
      const std::string& value = arguments[++i];
      if (argument == "--class") {
        options.ClassName = value;
        continue;
      }
      const std::optional<double> seconds = core::TryParseDouble(value);
      // The negated comparison also refuses NaN, which a plain "less than 0" test would let
      // through.
      if (!seconds || !(*seconds >= 0) || *seconds > 86400) {
        throw core::ArgumentError("--budget takes seconds, not '" + value + "'.");
      }
      options.Budget = core::TimeSpan::FromSeconds(*seconds);
    } else if (argument.starts_with("--")) {
      throw core::ArgumentError("Unknown option " + argument + ".");
    } else if (options.File) {
      throw core::ArgumentError("Only one push file can be given.");
    } else {
      options.File = argument;
    }
  }
  return options;
}

ExtensionHostResult ExtensionHost::Run(const ExtensionHostOptions& options, std::istream& input,
                                       std::ostream& output, std::ostream& errors,
                                       std::shared_ptr<UrlSession> session) const {
  ExtensionHostResult result;
  std::string text;
  if (options.File) {
    std::ifstream file(*options.File, std::ios::binary);
    if (!file) {
      errors << "Cannot read the push file " << *options.File << ".\n";
      result.ExitCode = 2;
      return result;
    }
    // One byte past the limit is enough to tell: 65,536 bytes pass, while a 65,537th marks the
    // push as too large.
    text = ReadAtMost(file, MaxPushBytes + 1);
  } else {
    text = ReadAtMost(input, MaxPushBytes + 1);
  }
  if (text.size() > MaxPushBytes) {
    errors << "The push is larger than 64 KiB.\n";
    result.ExitCode = 2;
    return result;
  }
  PlatformDictionary push;
  try {
    push = ParseJsonObject(text, "The push");
  } catch (const core::ArgumentError& error) {
    errors << error.Message() << "\n";
    result.ExitCode = 2;
    return result;
  }

  auto receiver = std::make_shared<Receiver>();
  receiver->Extension = registry_.Create(options.ClassName);
  if (!receiver->Extension) {
    errors << "No extension class named " << options.ClassName << ".\n";
    // ExitCode keeps its default of 1 here, as the push itself was not refused.
    return result;
  }

  const auto delivery = std::make_shared<ContentDelivery>();
  const NotificationRequest request =
      NotificationRequest::WithNewIdentifier(NotificationContent::FromPush(push));
  // The captures are copies, so the worker and any handler the extension keeps remain valid after
  // Run has returned.
  std::thread worker([receiver, delivery, request] {
    try {
      receiver->Extension->DidReceiveNotificationRequest(
          request, [delivery](const NotificationContent& content) { delivery->Deliver(content); });
    } catch (...) {
      SystemLog::Log("The extension's receive call failed: %@",
                     core::MessageOf(std::current_exception()));
    }
    // Reached after a throw as well, so a failed call counts as returned. An exception leaving the
    // thread function would end the process.
    std::lock_guard lock(receiver->Mutex);
    receiver->Returned = true;
    receiver->Changed.notify_all();
  });

  // Waits for content, not for the receive call to return, because the handler may be called later
  // or from another thread.
  result.Delivered = delivery->WaitFor(options.Budget);
  if (!result.Delivered) {
    result.TimeExpired = true;
    try {
      // Runs on the host's thread, possibly while the receive call is still busy on the worker, so
      // an extension must expect both at once.
      receiver->Extension->ServiceExtensionTimeWillExpire();
    } catch (...) {
      SystemLog::Log("The extension's time-expiry call failed: %@",
                     core::MessageOf(std::current_exception()));
    }
    // Content from either call counts during the grace period; whichever arrives first is kept.
    result.Delivered = delivery->WaitFor(options.ExpiryGrace);
  }

  if (result.Delivered) {
    try {
      output << SerializeJson(PlatformValue(result.Delivered->ToDeliveredValue())) << std::endl;
      result.ExitCode = 0;
    } catch (const core::FormatError& error) {
      // Content no JSON reader takes would be lost all the same: the push shows as it came.
      errors << "The delivered content cannot be written: " << error.Message() << "\n";
    }
  } else {
    errors << "No content was delivered.\n";
  }

  // What the extension logs after delivering must not be lost; an extension whose time ran out
  // is not waited for again.
  result.ReceiveStillRunning =
      !receiver->WaitForReturn(result.TimeExpired ? core::TimeSpan::Zero() : options.ReceiveWait);
  // Every task still running started before this wait, so its own limit ends within it and its
  // completion runs, a failure by that limit included.
  const std::shared_ptr<UrlSession> waited = session ? session : UrlSession::SharedIfMade();
  // With no session given and no shared one made, there is nothing to wait for and the flag stays
  // false.
  result.UrlTasksStillRunning =
      waited && !waited->WaitForOutstandingTasks(waited->TaskTimeLimit() + options.UrlTaskGrace);
  // Destroying a thread that is neither joined nor detached ends the process. Joining is brief
  // here, since the worker has already set Returned.
  if (result.ReceiveStillRunning) {
    worker.detach();
  } else {
    worker.join();
  }
  return result;
}

int ExtensionHost::Main(int argc, char** argv) const {
  if (const char* syslog = std::getenv("VELKARO_SYSLOG");
      syslog && std::string_view(syslog) == "1") {
    SystemLog::SetSyslogEnabled(true);
  }
  ExtensionHostOptions options;
  try {
    // With argc of 0 there is no program name to skip, and the range is empty.
    options = ParseArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const core::ArgumentError& error) {
    std::cerr << error.Message() << "\n"
              << "Usage: velkaro-notification-service [--budget SECONDS] [--class NAME] [FILE]\n";
    return 64;
  }
  const ExtensionHostResult result = Run(options, std::cin, std::cout, std::cerr);
  if (result.ReceiveStillRunning || result.UrlTasksStillRunning) {
    std::cout.flush();
    std::cerr.flush();
    // Skips static destructors, which could pull shared objects from under threads still running.
    // It need not flush streams either, hence the explicit flushes before it.
    std::_Exit(result.ExitCode);
  }
  return result.ExitCode;
}

}  // namespace platform::ios
