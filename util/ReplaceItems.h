#pragma once

#include <utility>
#include <vector>

#include "platform/rx/ObservableList.h"

namespace velkaro {

// Replaces every item of the list at once, announced as one reset.
template <class T>
void ReplaceItems(platform::rx::ObservableList<T>& list, std::vector<T> items) {
  list.Reset(std::move(items));
}

}  // namespace velkaro
