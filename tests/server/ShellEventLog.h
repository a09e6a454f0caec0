#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Connection.h"
#include "server/IShellStateService.h"

namespace velkaro::test {

// Records the events a shell state raises, in order, from any thread. Each deferrable event's
// handler adds work that ends after a pause and is recorded as "<event> work"; the work of the
// events named failing fails.
class ShellEventLog {
 public:
  explicit ShellEventLog(IShellStateService& service);

  // The names recorded since the last call.
  std::vector<std::string> Take();
  void SetFailing(std::set<std::string> events);
  // Completes at the next SignedOut.
  platform::async::Task<> NextSignedOut();

 private:
  void Record(std::string name);
  void Defer(const DeferralEventArgs& args, std::string name);
  static platform::async::Task<> Work(ShellEventLog* log, std::string name, bool fails);

  mutable std::mutex mutex_;
  std::vector<std::string> names_;
  std::set<std::string> failing_;
  std::optional<platform::async::TaskCompletionSource<>> nextSignedOut_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro::test
