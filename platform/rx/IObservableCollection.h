#pragma once

#include <cstddef>

#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/rx/CollectionChange.h"

namespace platform::rx {

// A list as list views see it, whatever its item type: items as boxed values and its changes.
class IObservableCollection {
 public:
  virtual ~IObservableCollection() = default;

  virtual std::size_t Count() const = 0;
  // Throws ArgumentOutOfRangeError for an index at or beyond Count.
  virtual core::Value ItemValue(std::size_t index) const = 0;
  virtual core::Event<CollectionChangedArgs>& CollectionChanged() const = 0;
  // Raised for property changes of items while the list tracks them.
  virtual core::Event<ItemChangedArgs>& ItemChanged() const = 0;
};

}  // namespace platform::rx
