#pragma once

#include <memory>
#include <string>

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace velkaro {

// The registered service; InvalidOperationError "No <name> is registered." when there is none.
template <class T>
std::shared_ptr<T> RequiredService(const char* name) {
  auto service = platform::locator::Locator::Current().GetService<T>();
  if (!service) {
    throw platform::core::InvalidOperationError(std::string("No ") + name + " is registered.");
  }
  return service;
}

}  // namespace velkaro
