#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Error.h"
#include "platform/core/Event.h"
#include "platform/rx/DerivedListOptions.h"
#include "platform/rx/IReadOnlyObservableList.h"
#include "platform/rx/IScheduler.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ObserveProperty.h"
#include "platform/rx/Unit.h"

namespace platform::rx {

// A read-only live view of another list: filtered, mapped and ordered, following every change
// of its source and announcing its own. The source must outlive it. Not thread-safe, like its
// source. With a scheduler, the list is rebuilt, announces and is read there; the source itself
// is only read on the thread that changes it, which hands each rebuild a copy of its items.
template <class S, class T = S>
class DerivedList final : public NotifyingObject, public IReadOnlyObservableList<T> {
 public:
  DerivedList(const IReadOnlyObservableList<S>& source, DerivedListOptions<S, T> options)
      : source_(source), options_(std::move(options)) {
    if constexpr (!std::is_convertible_v<const S&, T>) {
      if (!options_.Selector) throw core::ArgumentMissingError("Selector");
    }
    DefineProperty<int>("Count", [this] { return static_cast<int>(Count()); });
    DefineProperty<bool>("IsEmpty", [this] { return IsEmpty(); });
    Rebuild(false);
    if (options_.Scheduler) TakeSnapshot();
    sourceChanged_ = source_.CollectionChanged().Subscribe(
        [this](const CollectionChangedArgs& args) { OnSourceChanged(args); });
    sourceItemChanged_ = source_.ItemChanged().Subscribe(
        [this](const ItemChangedArgs& args) { OnSourceItemChanged(args); });
    if (options_.Reevaluate) {
      reevaluate_ =
          options_.Reevaluate->Subscribe([this](Unit) { Follow([this] { Rebuild(true); }); });
    }
  }
  DerivedList(const DerivedList&) = delete;
  DerivedList& operator=(const DerivedList&) = delete;
  ~DerivedList() override {
    sourceChanged_.Disconnect();
    sourceItemChanged_.Disconnect();
    reevaluate_.Dispose();
    // Waits for a rebuild under way on another thread, which must not wait for this one.
    std::lock_guard lock(following_->Rebuilding);
    following_->Alive = false;
  }

  std::size_t Count() const override { return view_.size(); }
  bool IsEmpty() const { return view_.empty(); }
  const T& At(std::size_t index) const override {
    if (index >= view_.size()) throw core::ArgumentOutOfRangeError("index");
    return view_[index].Value;
  }
  std::vector<T> Items() const {
    std::vector<T> items;
    items.reserve(view_.size());
    for (const Entry& entry : view_) items.push_back(entry.Value);
    return items;
  }

  Observable<std::size_t> CountChanges() const {
    return ObserveProperty<std::size_t>(*this, "Count", [this] { return Count(); });
  }
  Observable<bool> IsEmptyChanges() const {
    return ObserveProperty<bool>(*this, "IsEmpty", [this] { return IsEmpty(); });
  }

  core::Event<CollectionChangedArgs>& CollectionChanged() const override { return changed_; }
  core::Event<ItemChangedArgs>& ItemChanged() const override { return itemChanged_; }

 private:
  struct Entry {
    T Value;
    std::size_t SourceIndex;
  };

  // What the scheduled rebuilds share with the list, which may be gone when one runs.
  struct Following {
    std::atomic<bool> RebuildPending{false};
    std::mutex SnapshotMutex;
    // The source's items as the thread that changes the source last saw them.
    std::vector<S> Snapshot;
    // Held by a rebuild; recursive, as an inline scheduler rebuilds again from inside one.
    std::recursive_mutex Rebuilding;
    bool Alive = true;
  };

  template <class Fn>
  void Follow(Fn change) {
    if (!options_.Scheduler) {
      change();
      return;
    }
    if (following_->RebuildPending.exchange(true)) return;
    options_.Scheduler->Schedule([this, following = following_] {
      std::lock_guard lock(following->Rebuilding);
      if (!following->Alive) return;
      // Cleared first, so that a change from here on schedules another rebuild.
      following->RebuildPending = false;
      std::vector<S> items;
      {
        std::lock_guard snapshotLock(following->SnapshotMutex);
        items = following->Snapshot;
      }
      Rebuild(
          items.size(), [&items](std::size_t i) -> const S& { return items[i]; }, true);
    });
  }

  void TakeSnapshot() {
    std::vector<S> items;
    items.reserve(source_.Count());
    for (std::size_t i = 0; i < source_.Count(); ++i) items.push_back(source_.At(i));
    std::lock_guard lock(following_->SnapshotMutex);
    following_->Snapshot = std::move(items);
  }

  void OnSourceChanged(const CollectionChangedArgs& args) {
    if (options_.Scheduler) TakeSnapshot();
    Follow([&] {
      const std::size_t before = view_.size();
      switch (args.Action) {
        case CollectionAction::Add:
          if (args.NewCount != 1) return Rebuild(true);
          InsertSourceIndex(args.NewStartingIndex);
          break;
        case CollectionAction::Remove:
          if (args.OldCount != 1) return Rebuild(true);
          RemoveSourceIndex(args.OldStartingIndex);
          break;
        case CollectionAction::Replace:
        case CollectionAction::Move:
          if (args.OldCount != 1 || args.NewCount != 1) return Rebuild(true);
          RemoveSourceIndex(args.OldStartingIndex);
          InsertSourceIndex(args.NewStartingIndex);
          break;
        case CollectionAction::Reset:
          return Rebuild(true);
      }
      AnnounceCounts(before);
    });
  }

  void OnSourceItemChanged(const ItemChangedArgs& args) {
    Follow([&] {
      const std::size_t before = view_.size();
      const std::optional<std::size_t> removedAt = TakeEntry(args.Index);
      const std::optional<std::size_t> addedAt = PlaceEntry(args.Index);
      if (removedAt && addedAt && *removedAt == *addedAt) {
        changed_.Raise({CollectionAction::Replace, *addedAt, 1, *addedAt, 1});
        itemChanged_.Raise({*addedAt, args.PropertyName});
        return;
      }
      if (removedAt) changed_.Raise({CollectionAction::Remove, 0, 0, *removedAt, 1});
      if (addedAt) changed_.Raise({CollectionAction::Add, *addedAt, 1, 0, 0});
      AnnounceCounts(before);
    });
  }

  // The source has a new item at the index.
  void InsertSourceIndex(std::size_t index) {
    for (Entry& entry : view_) {
      if (entry.SourceIndex >= index) ++entry.SourceIndex;
    }
    if (const std::optional<std::size_t> at = PlaceEntry(index)) {
      changed_.Raise({CollectionAction::Add, *at, 1, 0, 0});
    }
  }

  // The source no longer has the item at the index.
  void RemoveSourceIndex(std::size_t index) {
    const std::optional<std::size_t> at = TakeEntry(index);
    for (Entry& entry : view_) {
      if (entry.SourceIndex > index) --entry.SourceIndex;
    }
    if (at) changed_.Raise({CollectionAction::Remove, 0, 0, *at, 1});
  }

  std::optional<std::size_t> TakeEntry(std::size_t sourceIndex) {
    auto found = std::find_if(view_.begin(), view_.end(),
                              [&](const Entry& entry) { return entry.SourceIndex == sourceIndex; });
    if (found == view_.end()) return std::nullopt;
    const auto at = static_cast<std::size_t>(found - view_.begin());
    view_.erase(found);
    return at;
  }

  // Evaluates the source item and, when it passes, inserts it where the order puts it.
  std::optional<std::size_t> PlaceEntry(std::size_t sourceIndex) {
    const S& item = source_.At(sourceIndex);
    if (options_.Filter && !options_.Filter(item)) return std::nullopt;
    Entry entry{Select(item), sourceIndex};
    auto position = std::partition_point(view_.begin(), view_.end(),
                                         [&](const Entry& other) { return Before(other, entry); });
    const auto at = static_cast<std::size_t>(position - view_.begin());
    view_.insert(position, std::move(entry));
    return at;
  }

  // Without a selector, the item itself.
  T Select(const S& item) const {
    if constexpr (std::is_convertible_v<const S&, T>) {
      if (!options_.Selector) return T(item);
    }
    return options_.Selector(item);
  }

  bool Before(const Entry& a, const Entry& b) const {
    if (options_.Comparer) {
      const int order = options_.Comparer(a.Value, b.Value);
      if (order != 0) return order < 0;
    }
    return a.SourceIndex < b.SourceIndex;
  }

  void Rebuild(bool announce) {
    Rebuild(
        source_.Count(), [this](std::size_t i) -> const S& { return source_.At(i); }, announce);
  }

  template <class At>
  void Rebuild(std::size_t count, At at, bool announce) {
    const std::size_t before = view_.size();
    std::vector<Entry> view;
    if (!options_.Filter) view.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const S& item = at(i);
      if (options_.Filter && !options_.Filter(item)) continue;
      view.push_back(Entry{Select(item), i});
    }
    // The entries come in source order, which is the order without a comparer.
    if (options_.Comparer) Order(view);
    view_ = std::move(view);
    if (!announce) return;
    changed_.Raise(CollectionChangedArgs{CollectionAction::Reset});
    AnnounceCounts(before);
  }

  // Before orders every two entries apart, so input already in its order needs no sort.
  void Order(std::vector<Entry>& view) const {
    const auto inOrder = [this](const Entry& a, const Entry& b) { return Before(a, b); };
    if (!options_.SortKey) {
      if (!std::is_sorted(view.begin(), view.end(), inOrder)) {
        std::stable_sort(view.begin(), view.end(), inOrder);
      }
      return;
    }
    using Keyed = std::pair<std::pair<int64_t, int64_t>, Entry*>;
    std::vector<Keyed> keyed;
    keyed.reserve(view.size());
    for (Entry& entry : view) keyed.emplace_back(options_.SortKey(entry.Value), &entry);
    const auto keyedOrder = [&](const Keyed& a, const Keyed& b) {
      return a.first != b.first ? a.first < b.first : inOrder(*a.second, *b.second);
    };
    if (std::is_sorted(keyed.begin(), keyed.end(), keyedOrder)) return;
    std::stable_sort(keyed.begin(), keyed.end(), keyedOrder);
    std::vector<Entry> ordered;
    ordered.reserve(view.size());
    for (const auto& [key, entry] : keyed) ordered.push_back(std::move(*entry));
    view = std::move(ordered);
  }

  void AnnounceCounts(std::size_t before) {
    if (before == view_.size()) return;
    RaiseChanged("Count");
    if ((before == 0) != view_.empty()) RaiseChanged("IsEmpty");
  }

  const IReadOnlyObservableList<S>& source_;
  DerivedListOptions<S, T> options_;
  std::vector<Entry> view_;
  mutable core::Event<CollectionChangedArgs> changed_;
  mutable core::Event<ItemChangedArgs> itemChanged_;
  core::Connection sourceChanged_;
  core::Connection sourceItemChanged_;
  Disposable reevaluate_;
  std::shared_ptr<Following> following_ = std::make_shared<Following>();
};

}  // namespace platform::rx
