#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/core/EventState.h"
#include "platform/core/WeakEvent.h"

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

  Event() : state_(std::make_shared<detail::EventState<Args>>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  // Tells the handlers subscribed through a weak reference that the event is gone.
  ~Event() { state_->End(); }

  // Throws ArgumentMissingError for an empty handler.
  HandlerToken Add(Handler handler) { return HandlerToken{state_->Add(std::move(handler), {})}; }

  // A token that is not (or no longer) in the list changes nothing.
  void Remove(HandlerToken token) { state_->Remove(token.Id); }

  // Adds the handler for as long as the returned connection lives; the connection may outlive
  // the event.
  [[nodiscard]] Connection Subscribe(Handler handler) {
    return detail::EventState<Args>::Connect(state_, state_->Add(std::move(handler), {}));
  }

  // A reference that does not keep the event alive.
  WeakEvent<Args> Weak() const { return WeakEvent<Args>(state_); }

  // Returns false when no handler ran.
  bool Raise(const Args& args) const { return state_->Raise(args); }
  // As Raise, but a handler that throws stops no other: its error goes to onFailure, on the
  // raiser's thread, and the next handler runs.
  bool RaiseEach(const Args& args, const std::function<void(std::exception_ptr)>& onFailure) const {
    return state_->Raise(args, &onFailure);
  }

  bool HasHandlers() const { return state_->HasHandlers(); }

 private:
  std::shared_ptr<detail::EventState<Args>> state_;
};

}  // namespace platform::core
