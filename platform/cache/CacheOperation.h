#pragma once

namespace platform::cache {

// The kinds of store operation a test can make fail.
enum class CacheOperation { Read, Insert, Invalidate, Flush };

}  // namespace platform::cache
