#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Clock.h"

namespace platform::ios {

// The device's clock after someone set its time: it reads the set time plus the real time passed
// since, and keeps the real monotonic time.
class ShiftedClock final : public core::IClock {
 public:
  ShiftedClock(int64_t utcTicks, std::shared_ptr<const core::IClock> base);
  int64_t UtcNowTicks() const override;
  core::TimeSpan Monotonic() const override;

 private:
  int64_t setTicks_;
  core::TimeSpan setAt_;
  std::shared_ptr<const core::IClock> base_;
};

}  // namespace platform::ios
