/*
 * Awaits a copy of the batch's tasks, held by the coroutine, so tasks added later are not awaited.
 */
#include "viewmodels/TaskBatch.h"

#include <utility>

#include "platform/async/WhenAll.h"

namespace velkaro {

platform::async::Task<> TaskBatch::WhenAllAsync() const { return WaitAll(Tasks); }

platform::async::Task<> TaskBatch::WaitAll(std::vector<platform::async::Task<>> tasks) {
  co_await platform::async::WhenAll(tasks).ResumeOffMain();
}

}  // namespace velkaro
