#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/ActiveRaises.h"
#include "platform/core/AtomicShared.h"
#include "platform/core/Connection.h"
#include "platform/core/Error.h"

namespace platform::core::detail {

// The handlers of one event, shared with its connections and weak references so that these may
// outlive it. The list is an immutable snapshot replaced atomically; a raise calls the snapshot
// it took, skipping the handlers removed since.
template <class Args>
class EventState {
 public:
  using Handler = std::function<void(const Args&)>;

  // Gives the new handler's id. Once the event has ended, calls onEnded (when given) at once
  // instead and gives 0. Throws ArgumentMissingError for an empty handler.
  uint64_t Add(Handler handler, std::function<void()> onEnded) {
    if (!handler) throw ArgumentMissingError("handler");
    auto slot = std::make_shared<Slot>(std::move(handler), std::move(onEnded));
    {
      std::lock_guard lock(endMutex_);
      if (!ended_.load(std::memory_order_relaxed)) {
        const uint64_t id = nextId_++;
        handlers_.Update([&](const std::shared_ptr<const List>& current) {
          auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
          next->push_back(Entry{id, slot});
          return std::shared_ptr<const List>(std::move(next));
        });
        return id;
      }
    }
    if (slot->OnEnded) slot->OnEnded();
    return 0;
  }

  // Returns once the raises that may still call the handler have ended on other threads.
  void Remove(uint64_t id) {
    std::shared_ptr<Slot> removed;
    handlers_.Update([id, &removed](const std::shared_ptr<const List>& current) {
      removed = nullptr;
      if (!current) return current;
      auto next = std::make_shared<List>();
      next->reserve(current->size());
      for (const Entry& entry : *current) {
        if (entry.Id == id) {
          removed = entry.Target;
        } else {
          next->push_back(entry);
        }
      }
      return removed ? std::shared_ptr<const List>(next) : current;
    });
    // Marked before waiting, so a raise that starts later skips it. An ended event may still be
    // telling the handler so.
    if (removed) removed->Connected.store(false, std::memory_order_release);
    if (removed || ended_.load(std::memory_order_acquire)) raises_.WaitForEarlier();
  }

  // Without onFailure a handler that throws ends the raise; with it, the error goes there and
  // the next handler runs.
  bool Raise(const Args& args,
             const std::function<void(std::exception_ptr)>* onFailure = nullptr) const {
    const std::shared_ptr<const List> snapshot = handlers_.Load();
    if (!snapshot || snapshot->empty()) return false;
    const ActiveRaises::Scope raising(raises_);
    bool ran = false;
    for (const Entry& entry : *snapshot) {
      const Slot& slot = *entry.Target;
      if (!slot.Connected.load(std::memory_order_acquire)) continue;
      ran = true;
      if (!onFailure) {
        slot.Call(args);
        continue;
      }
      try {
        slot.Call(args);
      } catch (...) {
        (*onFailure)(std::current_exception());
      }
    }
    return ran;
  }

  bool HasHandlers() const {
    const std::shared_ptr<const List> snapshot = handlers_.Load();
    return snapshot && !snapshot->empty();
  }

  // The event is being destroyed: drops every handler, telling those that asked.
  void End() noexcept {
    // Counted as a raise from before the list is taken, so a removal that finds the list empty
    // waits until the handler has been told.
    const ActiveRaises::Scope ending(raises_);
    std::shared_ptr<const List> last;
    {
      std::lock_guard lock(endMutex_);
      ended_.store(true, std::memory_order_release);
      last = handlers_.Exchange(nullptr);
    }
    if (!last) return;
    for (const Entry& entry : *last) {
      Slot& slot = *entry.Target;
      if (slot.Connected.exchange(false) && slot.OnEnded) slot.OnEnded();
    }
  }

  // A connection that removes the handler; an empty one for the id 0 of an ended event.
  static Connection Connect(const std::shared_ptr<EventState>& state, uint64_t id) {
    if (id == 0) return Connection();
    return Connection([weak = std::weak_ptr<EventState>(state), id] {
      if (auto alive = weak.lock()) alive->Remove(id);
    });
  }

 private:
  struct Slot {
    Slot(Handler call, std::function<void()> onEnded)
        : Call(std::move(call)), OnEnded(std::move(onEnded)) {}
    const Handler Call;
    const std::function<void()> OnEnded;
    std::atomic<bool> Connected{true};
  };
  struct Entry {
    uint64_t Id;
    std::shared_ptr<Slot> Target;
  };
  using List = std::vector<Entry>;

  AtomicShared<List> handlers_;
  mutable ActiveRaises raises_;
  // Orders additions against the end, so no handler is added unseen once the event ended.
  std::mutex endMutex_;
  std::atomic<bool> ended_{false};
  uint64_t nextId_ = 1;
};

}  // namespace platform::core::detail
