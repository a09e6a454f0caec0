#pragma once

#include <cstddef>

#include "platform/rx/IObservableCollection.h"
#include "platform/rx/ValueBoxing.h"

namespace platform::rx {

// A list that announces its changes and can be read but not changed by its users; derived lists
// are built over it.
template <class T>
class IReadOnlyObservableList : public IObservableCollection {
 public:
  // Throws ArgumentOutOfRangeError for an index at or beyond Count.
  virtual const T& At(std::size_t index) const = 0;
  const T& operator[](std::size_t index) const { return At(index); }

  core::Value ItemValue(std::size_t index) const override { return Box<T>(At(index)); }
};

}  // namespace platform::rx
