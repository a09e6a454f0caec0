/*
 * Keeps items in a vector and turns each edit into change events. Add, Insert, Remove and Clear
 * reduce to InsertRange, RemoveRange or Reset; these, like Replace and Move, edit the vector first
 * and call Announce last, so handlers see the finished list. A suspension counter mutes Announce,
 * and the end of the outermost suspension raises one reset instead. With change tracking on, edits
 * also keep one counted connection per distinct item object, through which property changes become
 * ItemChanged events.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Error.h"
#include "platform/core/Event.h"
#include "platform/core/NamedProperties.h"
#include "platform/rx/IReadOnlyObservableList.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveProperty.h"

namespace platform::rx {

// A list that announces every change: one collection change per operation (an add of several
// items is one add at their start index), then "Count" and "IsEmpty" when they changed. Not
// thread-safe: change it on one thread, the main thread for lists that views show.
template <class T>
class ObservableList final : public NotifyingObject, public IReadOnlyObservableList<T> {
 public:
  // While alive, the list raises no change; when the last one ends, the list raises one reset,
  // also when the scope is left by a failure.
  class Suspension {
   public:
    // Keeps a plain pointer, so the list must outlive the suspension.
    explicit Suspension(ObservableList& list) : list_(&list) { list.BeginSuspension(); }
    // The moved-from suspension is left with null, so each BeginSuspension is matched by exactly
    // one EndSuspension.
    Suspension(Suspension&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    Suspension(const Suspension&) = delete;
    Suspension& operator=(const Suspension&) = delete;
    Suspension& operator=(Suspension&&) = delete;
    ~Suspension() {
      if (list_) list_->EndSuspension();
    }

   private:
    ObservableList* list_;
  };

  ObservableList() { DefineNamed(); }
  explicit ObservableList(std::vector<T> items) : items_(std::move(items)) { DefineNamed(); }
  // This also rules out moving: property readers and item handlers capture this, so the list must
  // stay at its address.
  ObservableList(const ObservableList&) = delete;
  ObservableList& operator=(const ObservableList&) = delete;

  std::size_t Count() const override { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }
  const T& At(std::size_t index) const override {
    CheckIndex(index, items_.size());
    return items_[index];
  }
  // A view of the live vector: an edit of the list can invalidate references and iterators taken
  // from it.
  const std::vector<T>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // The count at once, then after every change; the same for emptiness.
  Observable<std::size_t> CountChanges() const {
    return ObserveProperty<std::size_t>(*this, "Count", [this] { return Count(); });
  }
  Observable<bool> IsEmptyChanges() const {
    return ObserveProperty<bool>(*this, "IsEmpty", [this] { return IsEmpty(); });
  }

  void Add(T item) { Insert(items_.size(), std::move(item)); }
  void AddRange(std::vector<T> items) { InsertRange(items_.size(), std::move(items)); }
  void Insert(std::size_t index, T item) {
    // Filled with push_back because an initializer list would copy the item instead of moving it.
    std::vector<T> one;
    one.push_back(std::move(item));
    InsertRange(index, std::move(one));
  }
  void InsertRange(std::size_t index, std::vector<T> items) {
    // One more than the size, so an index equal to the size appends: with 3 items, 0 to 3 are
    // accepted.
    CheckIndex(index, items_.size() + 1);
    if (items.empty()) return;
    const std::size_t before = items_.size();
    const std::size_t count = items.size();
    // Must come before the insertion, which moves the items out and would leave null pointers to
    // track.
    for (const T& item : items) Track(item);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                  std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    Announce({CollectionAction::Add, index, count, 0, 0}, before);
  }

  // Removes the first item equal to the given one; false when there is none.
  bool Remove(const T& item) {
    auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return false;
    RemoveAt(static_cast<std::size_t>(found - items_.begin()));
    return true;
  }
  void RemoveAt(std::size_t index) { RemoveRange(index, 1); }
  void RemoveRange(std::size_t index, std::size_t count) {
    // An index equal to the size is refused here, even with a count of 0.
    CheckIndex(index, items_.size());
    // Subtracting cannot wrap, as index is below the size, while index + count could overflow.
    // With 5 items and index 3, at most 2 can be removed.
    if (count > items_.size() - index) throw core::ArgumentOutOfRangeError("count");
    const std::size_t before = items_.size();
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(index);
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    for (auto it = first; it != last; ++it) Untrack(*it);
    items_.erase(first, last);
    Announce({CollectionAction::Remove, 0, 0, index, count}, before);
  }
  void Replace(std::size_t index, T item) {
    CheckIndex(index, items_.size());
    const std::size_t before = items_.size();
    // Tracking the new item first keeps the connection when both are the same object: its count
    // goes 1, 2, 1 and never reaches 0.
    Track(item);
    Untrack(items_[index]);
    items_[index] = std::move(item);
    Announce({CollectionAction::Replace, index, 1, index, 1}, before);
  }
  void Move(std::size_t from, std::size_t to) {
    CheckIndex(from, items_.size());
    CheckIndex(to, items_.size());
    if (from == to) return;
    const std::size_t before = items_.size();
    // The target is the item's index in the finished list. Moving 0 to 2 in A B C D leaves B C D
    // after the erase, then gives B C A D. Tracking is untouched because the same objects stay.
    T item = std::move(items_[from]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
    Announce({CollectionAction::Move, to, 1, from, 1}, before);
  }
  void Clear() { Reset({}); }
  // Replaces every item at once, announced as one reset.
  void Reset(std::vector<T> items) {
    const std::size_t before = items_.size();
    // New items are tracked before old ones are released, so objects in both lists keep their
    // connection.
    for (const T& item : items) Track(item);
    for (const T& item : items_) Untrack(item);
    items_ = std::move(items);
    Announce({CollectionAction::Reset}, before);
  }

  [[nodiscard]] Suspension SuspendNotifications() { return Suspension(*this); }

  // While on, property changes of items that announce them are raised as ItemChanged, so that
  // derived lists evaluate those items again.
  void SetChangeTrackingEnabled(bool enabled) {
    if (enabled == tracking_) return;
    // Set before the loop below, since Track does nothing while this is off.
    tracking_ = enabled;
    tracked_.clear();
    if (enabled) {
      for (const T& item : items_) Track(item);
    }
  }
  bool ChangeTrackingEnabled() const { return tracking_; }

  core::Event<CollectionChangedArgs>& CollectionChanged() const override { return changed_; }
  core::Event<ItemChangedArgs>& ItemChanged() const override { return itemChanged_; }

 private:
  struct Tracked {
    core::Connection Connection;
    std::size_t References = 0;
  };

  static void CheckIndex(std::size_t index, std::size_t limit) {
    if (index >= limit) throw core::ArgumentOutOfRangeError("index");
  }

  void DefineNamed() {
    DefineProperty<int>("Count", [this] { return static_cast<int>(Count()); });
    DefineProperty<bool>("IsEmpty", [this] { return IsEmpty(); });
  }

  // Takes the size from before the edit. While suspended, the change is dropped, not queued; the
  // closing reset stands for it.
  void Announce(const CollectionChangedArgs& args, std::size_t before) {
    if (suspended_ > 0) return;
    changed_.Raise(args);
    AnnounceCounts(before);
  }

  void AnnounceCounts(std::size_t before) {
    if (before == items_.size()) return;
    RaiseChanged("Count");
    // Raised only when emptiness flips: 0 to 3 and 3 to 0 raise it, 2 to 5 does not.
    if ((before == 0) != items_.empty()) RaiseChanged("IsEmpty");
  }

  void BeginSuspension() {
    // Only the outermost suspension records the count; nested ones just deepen the counter.
    if (suspended_++ == 0) suspendedCount_ = items_.size();
  }
  void EndSuspension() {
    if (--suspended_ > 0) return;
    // Raised even if nothing was edited. Counts are compared across the whole suspension: adding 2
    // and removing 2 announces no count change.
    changed_.Raise(CollectionChangedArgs{CollectionAction::Reset});
    AnnounceCounts(suspendedCount_);
  }

  static const void* Identity(const T& item) {
    if constexpr (IsTrackable) {
      return item.get();
    } else {
      return nullptr;
    }
  }

  void Track(const T& item) {
    if constexpr (IsTrackable) {
      if (!tracking_ || !item) return;
      Tracked& entry = tracked_[Identity(item)];
      // The first occurrence connects; further occurrences of the same object only raise the
      // count.
      if (entry.References++ > 0) return;
      const void* identity = Identity(item);
      // Captures the bare address, so the handler does not keep the item alive. Positions are
      // looked up at each change because edits shift them; an object at 1 and 4 raises two events,
      // with indexes 1 and 4.
      entry.Connection = item->ObserveChanges("", [this, identity](std::string_view name) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
          if (Identity(items_[i]) == identity) {
            itemChanged_.Raise(ItemChangedArgs{i, std::string(name)});
          }
        }
      });
    }
  }

  void Untrack(const T& item) {
    if constexpr (IsTrackable) {
      if (!tracking_ || !item) return;
      auto found = tracked_.find(Identity(item));
      // The connection goes with the entry once the last occurrence has left.
      if (found != tracked_.end() && --found->second.References == 0) tracked_.erase(found);
    }
  }

  template <class U>
  struct Pointee {
    using Type = void;
  };
  template <class U>
  struct Pointee<std::shared_ptr<U>> {
    using Type = U;
  };
  // False unless T is a shared_ptr to a type derived from INamedProperties; Track and Untrack then
  // compile to nothing.
  static constexpr bool IsTrackable =
      std::is_base_of_v<core::INamedProperties, typename Pointee<T>::Type>;

  std::vector<T> items_;
  // Mutable so that the const accessors can hand out a subscribable event.
  mutable core::Event<CollectionChangedArgs> changed_;
  mutable core::Event<ItemChangedArgs> itemChanged_;
  int suspended_ = 0;
  std::size_t suspendedCount_ = 0;
  bool tracking_ = false;
  // Declared last, so it is destroyed before the items and events that its handlers use.
  std::unordered_map<const void*, Tracked> tracked_;
};

}  // namespace platform::rx
