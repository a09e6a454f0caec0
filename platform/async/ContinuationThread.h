#pragma once

namespace platform::async {

// Where the continuations of a task completed by hand run: on the thread that completes it, or
// posted to the shared pool, for a producer whose thread must not run the code that awaited it.
enum class ContinuationThread { Completing, ThreadPool };

}  // namespace platform::async
