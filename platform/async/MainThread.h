#pragma once

namespace platform::async {

// Throws InvalidOperationError naming the caller when not on the main thread; for code, such as
// ui elements, that may only be touched there.
void AssertMainThread(const char* caller);

}  // namespace platform::async
