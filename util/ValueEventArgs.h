#pragma once

#include <utility>

namespace velkaro {

// Event arguments that carry one value.
template <class T>
class ValueEventArgs {
 public:
  explicit ValueEventArgs(T value) : value_(std::move(value)) {}

  const T& Value() const { return value_; }
  void SetValue(T value) { value_ = std::move(value); }

 private:
  T value_;
};

}  // namespace velkaro
