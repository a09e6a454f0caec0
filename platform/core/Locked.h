#pragma once

#include <mutex>
#include <utility>

namespace platform::core {

// A copy of a field that the mutex guards, taken under it.
template <typename T>
T ReadLocked(std::mutex& mutex, const T& field) {
  std::lock_guard lock(mutex);
  return field;
}

// Replaces a field that the mutex guards, under it.
template <typename T, typename V>
void WriteLocked(std::mutex& mutex, T& field, V value) {
  std::lock_guard lock(mutex);
  field = std::move(value);
}

}  // namespace platform::core
