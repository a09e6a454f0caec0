#pragma once

#include <string>

#include "platform/async/Task.h"
#include "platform/async/UnhandledError.h"

namespace platform::async {

// Lets the task run on with nobody awaiting it. Its failure is raised on UnhandledError with the
// origin as sender (and so counts as observed); it never ends the process. Gives the task back,
// for whoever only wants to know when it ends.
template <class T>
Task<T> Detach(const Task<T>& task, std::string origin) {
  task.OnCompleted([task, origin = std::move(origin)] {
    if (auto error = task.Error()) ReportUnhandled(origin, std::move(error));
  });
  return task;
}

}  // namespace platform::async
