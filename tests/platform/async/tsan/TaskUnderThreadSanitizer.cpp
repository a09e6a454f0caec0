// Compiled on its own with -fsanitize=thread -Werror: the task templates must use only the atomic
// operations ThreadSanitizer models, or a race sweep of the platform would not see them.
#include <string>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"

namespace platform::async {

Task<std::string> Source();

Task<std::string> AwaitsTheLastHolder() { co_return co_await Source(); }

std::string WaitsForTheLastHolder() { return Wait(Source()); }

Task<std::string> AwaitsAKeptTask(Task<std::string> kept) { co_return co_await kept; }

bool HandsOn(TaskCompletionSource<std::string> target, Task<std::string> completed) {
  return target.TrySetFrom(std::move(completed));
}

bool HandsOnAndLetsGo(TaskCompletionSource<std::string> target, Task<std::string> completed) {
  return std::move(target).TrySetFrom(std::move(completed));
}

}  // namespace platform::async
