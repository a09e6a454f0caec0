/*
 * Adds the base clock's monotonic time since construction to the set time, so changes to the
 * base's UTC reading have no effect.
 */
#include "platform/ios/app/ShiftedClock.h"

namespace platform::ios {

// Members are initialised in the order they are declared, so setAt_ reads the base before it is
// moved into base_.
ShiftedClock::ShiftedClock(int64_t utcTicks, std::shared_ptr<const core::IClock> base)
    : setTicks_(utcTicks), setAt_(base->Monotonic()), base_(std::move(base)) {}

int64_t ShiftedClock::UtcNowTicks() const {
  return setTicks_ + (base_->Monotonic() - setAt_).Ticks();
}

core::TimeSpan ShiftedClock::Monotonic() const { return base_->Monotonic(); }

}  // namespace platform::ios
