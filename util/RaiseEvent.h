#pragma once

#include <utility>

#include "platform/core/Event.h"
#include "util/ValueEventArgs.h"

namespace velkaro {

// Raises the event, which may be absent; whether a handler ran.
template <class Args>
bool RaiseEvent(const platform::core::Event<Args>* event, const Args& args) {
  return event != nullptr && event->Raise(args);
}

// Raises the event, which may be absent, with the value in its arguments.
template <class T>
void RaiseValue(const platform::core::Event<ValueEventArgs<T>>* event, T value) {
  RaiseEvent(event, ValueEventArgs<T>(std::move(value)));
}

}  // namespace velkaro
