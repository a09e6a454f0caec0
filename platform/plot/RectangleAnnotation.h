#pragma once

#include <optional>

#include "platform/core/Color.h"
#include "platform/plot/Annotation.h"
#include "platform/plot/HorizontalAlignment.h"

namespace platform::plot {

// A filled rectangle in axis units; an unset bound reaches the edge of the plot area, so a
// rectangle with no bounds covers all of it. Its text stands at the centre of what is shown.
class RectangleAnnotation final : public Annotation {
 public:
  // The default colour fills in the library's own translucent colour.
  core::Color Fill() const { return fill_; }
  void SetFill(core::Color value) { fill_ = value; }
  HorizontalAlignment TextHorizontalAlignment() const { return textHorizontalAlignment_; }
  void SetTextHorizontalAlignment(HorizontalAlignment value) { textHorizontalAlignment_ = value; }

  std::optional<double> MinimumX() const { return minimumX_; }
  void SetMinimumX(std::optional<double> value) { minimumX_ = value; }
  std::optional<double> MaximumX() const { return maximumX_; }
  void SetMaximumX(std::optional<double> value) { maximumX_ = value; }
  std::optional<double> MinimumY() const { return minimumY_; }
  void SetMinimumY(std::optional<double> value) { minimumY_ = value; }
  std::optional<double> MaximumY() const { return maximumY_; }
  void SetMaximumY(std::optional<double> value) { maximumY_ = value; }

 private:
  core::Color fill_ = core::Color::Default();
  HorizontalAlignment textHorizontalAlignment_ = HorizontalAlignment::Center;
  std::optional<double> minimumX_;
  std::optional<double> maximumX_;
  std::optional<double> minimumY_;
  std::optional<double> maximumY_;
};

}  // namespace platform::plot
