#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ActiveRaises.h"
#include "platform/core/AtomicShared.h"
#include "platform/core/Connection.h"
#include "platform/core/Error.h"

namespace platform::core {

// Identifies one added handler of one event.
struct HandlerToken {
  uint64_t Id = 0;
  bool operator==(const HandlerToken&) const = default;
};

// A list of handlers called one after the other on the raiser's thread, in the order they were
// added. Handlers may be added and removed from any thread, also while a raise runs: one added
// during a raise runs from the next raise, one removed before its turn is skipped, and removing
// returns only once the raises running on other threads have ended, so the handler no longer
// runs anywhere but, when it removes itself, up the remover's own stack. A handler must therefore
// not wait for a thread that removes a handler of the same event. A handler that throws stops
// the raise and the error reaches the raiser.
template <class Args>
class Event {
 public:
  using Handler = std::function<void(const Args&)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Throws ArgumentMissingError for an empty handler.
  HandlerToken Add(Handler handler) {
    if (!handler) throw ArgumentMissingError("handler");
    const HandlerToken token{state_->NextId.fetch_add(1, std::memory_order_relaxed)};
    auto slot = std::make_shared<Slot>(std::move(handler));
    state_->Handlers.Update([&](const std::shared_ptr<const List>& current) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      next->push_back(Entry{token.Id, slot});
      return std::shared_ptr<const List>(std::move(next));
    });
    return token;
  }

  // A token that is not (or no longer) in the list changes nothing.
  void Remove(HandlerToken token) { state_->Remove(token.Id); }

  // Adds the handler for as long as the returned connection lives; the connection may outlive
  // the event.
  [[nodiscard]] Connection Subscribe(Handler handler) {
    const HandlerToken token = Add(std::move(handler));
    return Connection([weak = std::weak_ptr<State>(state_), token] {
      if (auto state = weak.lock()) state->Remove(token.Id);
    });
  }

  // Returns false when no handler ran.
  bool Raise(const Args& args) const {
    const std::shared_ptr<const List> snapshot = state_->Handlers.Load();
    if (!snapshot || snapshot->empty()) return false;
    const ActiveRaises::Scope raising(state_->Raises);
    bool ran = false;
    for (const Entry& entry : *snapshot) {
      const Slot& slot = *entry.Target;
      // Removal marks the slot before it waits for the raises in progress.
      if (!slot.Connected.load(std::memory_order_acquire)) continue;
      slot.Call(args);
      ran = true;
    }
    return ran;
  }

  bool HasHandlers() const {
    const std::shared_ptr<const List> snapshot = state_->Handlers.Load();
    return snapshot && !snapshot->empty();
  }

 private:
  struct Slot {
    explicit Slot(Handler call) : Call(std::move(call)) {}
    const Handler Call;
    std::atomic<bool> Connected{true};
  };
  struct Entry {
    uint64_t Id;
    std::shared_ptr<Slot> Target;
  };
  using List = std::vector<Entry>;

  struct State {
    AtomicShared<List> Handlers;
    std::atomic<uint64_t> NextId{1};
    ActiveRaises Raises;

    void Remove(uint64_t id) {
      std::shared_ptr<Slot> removed;
      Handlers.Update([id, &removed](const std::shared_ptr<const List>& current) {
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
      if (!removed) return;
      removed->Connected.store(false, std::memory_order_release);
      Raises.WaitForEarlier();
    }
  };

  std::shared_ptr<State> state_;
};

}  // namespace platform::core
