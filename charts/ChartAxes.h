#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/plot/Axis.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LinearAxis.h"

namespace velkaro {

// The axes the builders share: value scales fixed to one range and date axes at the bottom.
class ChartAxes {
 public:
  // A linear scale fixed to minimum..maximum, zoom and pan off, solid major and dotted minor
  // grid lines.
  static std::shared_ptr<platform::plot::LinearAxis> CreateValueAxis(
      std::string key, double minimum, double maximum,
      platform::plot::AxisPosition position = platform::plot::AxisPosition::Left);
  // At the bottom, labels turned by 30 degrees and formatted with the date format, solid major
  // and dotted minor grid lines.
  static std::shared_ptr<platform::plot::DateTimeAxis> CreateDateAxis(
      const std::optional<std::string>& labelFormat);
  // Shown and absolute range both minimum..maximum.
  static void FixRange(platform::plot::Axis& axis, double minimum, double maximum);
};

}  // namespace velkaro
