/*
 * Last stop for failures with no caller left to take them. RunReportingUnhandled catches whatever
 * an action throws and passes it to ReportUnhandled, which raises the event and falls back to
 * standard error.
 */
#include "platform/async/UnhandledError.h"

#include <cstdio>

namespace platform::async {
namespace {

void WriteToStandardError(const std::string& sender, const std::exception_ptr& error) {
  std::fprintf(stderr, "Unhandled error from %s: %s: %s\n", sender.c_str(),
               core::DescribeCaught(error).c_str(), core::MessageOf(error).c_str());
}

}  // namespace

core::Event<UnhandledErrorArgs>& UnhandledError() {
  // Never destroyed: executors may still report while the process shuts down.
  static auto* event = new core::Event<UnhandledErrorArgs>();
  return *event;
}

void ReportUnhandled(std::string sender, std::exception_ptr error) noexcept {
  try {
    const UnhandledErrorArgs args{std::move(sender), std::move(error)};
    try {
      if (!UnhandledError().Raise(args)) WriteToStandardError(args.Sender, args.Error);
    } catch (...) {
      WriteToStandardError(args.Sender, args.Error);
      // A throwing handler yields two lines: the original failure, then the handler's own.
      WriteToStandardError("an unhandled-error handler", std::current_exception());
    }
  } catch (...) {
    // Even building the strings can throw; letting that out of a noexcept function would end the
    // process.
    std::fputs("Unhandled error that could not be reported\n", stderr);
  }
}

void RunReportingUnhandled(std::string_view sender, const std::function<void()>& action) noexcept {
  try {
    action();
  } catch (...) {
    ReportUnhandled(std::string(sender), std::current_exception());
  }
}

}  // namespace platform::async
