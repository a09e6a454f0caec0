#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/core/EventState.h"

namespace platform::core {

template <class Args>
class Event;

// A reference to an event that does not keep it alive, for subscribers that may come, or stay,
// after it is gone.
template <class Args>
class WeakEvent {
 public:
  using Handler = std::function<void(const Args&)>;

  // Refers to no event.
  WeakEvent() = default;

  // Adds the handler for as long as the returned connection lives, like Event::Subscribe, and
  // calls onEnded once if the event is destroyed first: inside its destructor, so onEnded must
  // not throw. When the event is already gone, calls onEnded at once and gives an empty
  // connection.
  [[nodiscard]] Connection Subscribe(Handler handler, std::function<void()> onEnded) const {
    if (std::shared_ptr<detail::EventState<Args>> state = state_.lock()) {
      const uint64_t id = state->Add(std::move(handler), std::move(onEnded));
      return detail::EventState<Args>::Connect(state, id);
    }
    if (onEnded) onEnded();
    return Connection();
  }

 private:
  friend class Event<Args>;
  explicit WeakEvent(std::weak_ptr<detail::EventState<Args>> state) : state_(std::move(state)) {}

  std::weak_ptr<detail::EventState<Args>> state_;
};

}  // namespace platform::core
