#pragma once

#include <vector>

#include "platform/async/Task.h"

namespace velkaro {

// Tasks that callers add and then await together.
class TaskBatch final {
 public:
  std::vector<platform::async::Task<>> Tasks;

  // Completes when every task has; fails with all their failures. Never resumes on the main
  // thread.
  platform::async::Task<> WhenAllAsync() const;

 private:
  static platform::async::Task<> WaitAll(std::vector<platform::async::Task<>> tasks);
};

}  // namespace velkaro
