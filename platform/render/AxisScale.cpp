/*
 * Interpolates linearly from the axis range to the screen range, without clamping values that lie
 * outside.
 */
#include "platform/render/AxisScale.h"

namespace platform::render {

AxisScale::AxisScale(double minimum, double maximum, double screenStart, double screenEnd)
    : minimum_(minimum), maximum_(maximum), screenStart_(screenStart), screenEnd_(screenEnd) {}

// With 0 to 10 mapped onto 100 to 0, the value 2.5 gives 75; the two axis bounds must differ.
double AxisScale::ToScreen(double value) const {
  return screenStart_ + (value - minimum_) * (screenEnd_ - screenStart_) / (maximum_ - minimum_);
}

}  // namespace platform::render
