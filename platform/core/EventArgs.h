#pragma once

namespace platform::core {

// The arguments of an event that tells only that something happened.
struct EventArgs {
  static const EventArgs Empty;
};

inline const EventArgs EventArgs::Empty{};

}  // namespace platform::core
