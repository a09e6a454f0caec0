/*
 * Presents different kinds of item source as one vector of values, and reads a followed collection
 * again whenever it announces a change.
 */
#include "platform/ui/ItemsFollower.h"

#include "platform/ui/NamedObjects.h"

namespace platform::ui {

void ItemsFollower::Follow(const core::Value& source, Changed changed) {
  // Cut first, so the previous collection can no longer trigger a read.
  connection_.Disconnect();
  collection_ = InterfaceOf<rx::IObservableCollection>(source);
  items_.clear();
  shared_.reset();
  if (collection_) {
    Read();
    connection_ = collection_->CollectionChanged().Subscribe(
        [this, changed = std::move(changed)](const rx::CollectionChangedArgs& args) {
          // Read before the handler runs, so the handler already finds the new items in Items().
          Read();
          if (changed) changed(args);
        });
  } else if (source.Is<std::shared_ptr<std::vector<core::Value>>>()) {
    items_ = *source.As<std::shared_ptr<std::vector<core::Value>>>();
  } else if (source.Is<std::shared_ptr<const std::vector<core::Value>>>()) {
    shared_ = source.As<std::shared_ptr<const std::vector<core::Value>>>();
  }
}

void ItemsFollower::Read() {
  items_.clear();
  const std::size_t count = collection_->Count();
  items_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) items_.push_back(collection_->ItemValue(i));
}

}  // namespace platform::ui
