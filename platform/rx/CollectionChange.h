#pragma once

#include <cstddef>
#include <string>

namespace platform::rx {

enum class CollectionAction { Add, Remove, Replace, Move, Reset };

// What changed in a list. The items themselves are read from the list, which has already
// changed when this is raised.
struct CollectionChangedArgs {
  CollectionAction Action = CollectionAction::Reset;
  // Add, Replace, Move: where the new items start and how many there are.
  std::size_t NewStartingIndex = 0;
  std::size_t NewCount = 0;
  // Remove, Replace, Move: where the old items started and how many there were.
  std::size_t OldStartingIndex = 0;
  std::size_t OldCount = 0;
};

// A property of the item at the index changed.
struct ItemChangedArgs {
  std::size_t Index = 0;
  std::string PropertyName;
};

}  // namespace platform::rx
