#pragma once

namespace platform::rx {

// The one value of a signal that carries no data.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace platform::rx
