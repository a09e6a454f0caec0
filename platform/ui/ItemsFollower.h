#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Value.h"
#include "platform/rx/CollectionChange.h"
#include "platform/rx/IObservableCollection.h"

namespace platform::ui {

// Keeps the items of an item source: a change-announcing collection is followed (its items are
// read again on every change), a plain sequence (a boxed vector of values) is read once, and
// anything else, absent included, has no items.
class ItemsFollower {
 public:
  using Changed = std::function<void(const rx::CollectionChangedArgs&)>;

  // Replaces what is followed; the handler hears of later changes of a collection.
  void Follow(const core::Value& source, Changed changed);
  const std::vector<core::Value>& Items() const { return shared_ ? *shared_ : items_; }

 private:
  void Read();

  std::vector<core::Value> items_;
  // A sequence nobody can change is held, not copied: a list shows it and its source keeps it.
  std::shared_ptr<const std::vector<core::Value>> shared_;
  std::shared_ptr<rx::IObservableCollection> collection_;
  core::Connection connection_;
};

}  // namespace platform::ui
