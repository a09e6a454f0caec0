#pragma once

#include <string>

#include "platform/core/Error.h"

namespace platform::cache {

// A store that cannot read, write or remove an entry: a value that fails its authentication, a
// key file that cannot be used, or an injected fault. A missing or expired entry is a
// core::KeyNotFoundError instead.
class CacheStoreError : public core::Error {
 public:
  explicit CacheStoreError(std::string message, std::exception_ptr inner = {})
      : core::Error(std::move(message), std::move(inner)) {}
};

}  // namespace platform::cache
