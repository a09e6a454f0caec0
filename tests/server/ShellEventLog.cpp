/*
 * Turns the events of a shell state into a list of names that tests compare. A plain event gives
 * one entry; a deferrable one gives an entry when raised and a second when its added work ends, so
 * the list shows whether the service waited before it went on. The work resumes off the main
 * thread, so one mutex guards the names, the failing set and the pending sign-out.
 */
#include "tests/server/ShellEventLog.h"

#include <utility>

#include "platform/async/Delay.h"
#include "platform/core/Error.h"

namespace velkaro::test {

using platform::core::EventArgs;

ShellEventLog::ShellEventLog(IShellStateService& service) {
  const auto plain = [this](platform::core::Event<EventArgs>& event, std::string name) {
    connections_.push_back(event.Subscribe([this, name](const EventArgs&) { Record(name); }));
  };
  const auto deferred = [this](platform::core::Event<DeferralEventArgs>& event, std::string name) {
    connections_.push_back(
        event.Subscribe([this, name](const DeferralEventArgs& args) { Defer(args, name); }));
  };
  deferred(service.SigningOut(), "SigningOut");
  plain(service.SignOutFailed(), "SignOutFailed");
  plain(service.SignedOut(), "SignedOut");
  plain(service.SignedIn(), "SignedIn");
  deferred(service.WorkspaceEnding(), "WorkspaceEnding");
  plain(service.WorkspaceEndFailed(), "WorkspaceEndFailed");
  plain(service.WorkspaceEnded(), "WorkspaceEnded");
  deferred(service.WorkspaceStarting(), "WorkspaceStarting");
  plain(service.WorkspaceStarted(), "WorkspaceStarted");
}

std::vector<std::string> ShellEventLog::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(names_, {});
}

void ShellEventLog::SetFailing(std::set<std::string> events) {
  std::lock_guard lock(mutex_);
  failing_ = std::move(events);
}

platform::async::Task<> ShellEventLog::NextSignedOut() {
  std::lock_guard lock(mutex_);
  // Callers that ask before the next SignedOut share one source.
  if (!nextSignedOut_) nextSignedOut_.emplace();
  return nextSignedOut_->GetTask();
}

void ShellEventLog::Record(std::string name) {
  std::optional<platform::async::TaskCompletionSource<>> signedOut;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock, so one SignedOut completes it and a later request starts a new
    // one.
    if (name == "SignedOut") signedOut = std::exchange(nextSignedOut_, std::nullopt);
    names_.push_back(std::move(name));
  }
  // Completed after the lock is released, because a continuation that runs at once may call back
  // into this log and the mutex is not recursive.
  if (signedOut) signedOut->TrySetResult();
}

void ShellEventLog::Defer(const DeferralEventArgs& args, std::string name) {
  Record(name);
  bool fails = false;
  {
    std::lock_guard lock(mutex_);
    // Decided when the event is raised; a later SetFailing does not change work already under way.
    fails = failing_.contains(name);
  }
  args.AddTask(Work(this, std::move(name), fails));
}

platform::async::Task<> ShellEventLog::Work(ShellEventLog* log, std::string name, bool fails) {
  // The name lives in the coroutine by value, but the log is a bare pointer and must outlast this
  // pause.
  co_await platform::async::Delay(platform::core::TimeSpan::FromMilliseconds(20)).ResumeOffMain();
  // Recorded before the throw, so failing work appears in the list too.
  log->Record(name + " work");
  if (fails) throw platform::core::InvalidOperationError(name + " work failed");
}

}  // namespace velkaro::test
