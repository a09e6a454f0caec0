#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/plot/LineAnnotation.h"

namespace velkaro {

// A vertical line at a numeric date with its label reading down from the top, whole: wrapped or
// smaller where the plot is short; it uses the model's default axes.
class DateMarkerAnnotation final : public platform::plot::LineAnnotation {
 public:
  DateMarkerAnnotation(double x, std::string text, platform::core::Color color);
};

}  // namespace velkaro
