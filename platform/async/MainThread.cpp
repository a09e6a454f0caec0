/*
 * Compares the calling thread with the main loop's and throws, with the caller's name leading the
 * message, when they differ.
 */
#include "platform/async/MainThread.h"

#include <string>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"

namespace platform::async {

void AssertMainThread(const char* caller) {
  if (!MainLoop::IsMainThread()) {
    throw core::InvalidOperationError(std::string(caller) + " must be called on the main thread.");
  }
}

}  // namespace platform::async
