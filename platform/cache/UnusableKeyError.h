#pragma once

#include <string>

#include "platform/cache/CacheStoreError.h"

namespace platform::cache {

// A key file that is there but cannot be trusted to hold this installation's key: the wrong size,
// not a regular file, open to anyone but its owner, owned by another user, or unreadable.
class UnusableKeyError : public CacheStoreError {
 public:
  explicit UnusableKeyError(std::string message) : CacheStoreError(std::move(message)) {}
};

}  // namespace platform::cache
