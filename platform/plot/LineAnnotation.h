#pragma once

#include <boost/describe/enum.hpp>

#include "platform/core/Color.h"
#include "platform/plot/Annotation.h"
#include "platform/plot/LineStyle.h"

namespace platform::plot {

enum class LineAnnotationType { Vertical, Horizontal };
BOOST_DESCRIBE_ENUM(LineAnnotationType, Vertical, Horizontal)

// A line across the whole plot area at X (vertical) or Y (horizontal). Its text runs along the
// line near its far end (the top of a vertical line, reading upwards); TextRotation turns it
// further, so 180 reads downwards from the top. A text longer than the plot is wrapped at its
// spaces onto lines beside one another. Kinds derived from it draw as lines.
class LineAnnotation : public Annotation {
 public:
  LineAnnotationType Type() const { return type_; }
  void SetType(LineAnnotationType value) { type_ = value; }
  double X() const { return x_; }
  void SetX(double value) { x_ = value; }
  double Y() const { return y_; }
  void SetY(double value) { y_ = value; }
  plot::LineStyle LineStyle() const { return lineStyle_; }
  void SetLineStyle(plot::LineStyle value) { lineStyle_ = value; }
  // The line and its text; the default colour is the library's line colour.
  core::Color Color() const { return color_; }
  void SetColor(core::Color value) { color_ = value; }
  double StrokeThickness() const { return strokeThickness_; }
  void SetStrokeThickness(double value) { strokeThickness_ = value; }
  // Degrees, clockwise.
  double TextRotation() const { return textRotation_; }
  void SetTextRotation(double value) { textRotation_ = value; }
  // A text that its side of the line cannot hold even wrapped is drawn smaller, down to this
  // font size; 0 keeps it at the library's text size.
  double MinimumTextFontSize() const { return minimumTextFontSize_; }
  void SetMinimumTextFontSize(double value) { minimumTextFontSize_ = value; }

 private:
  LineAnnotationType type_ = LineAnnotationType::Vertical;
  double x_ = 0.0;
  double y_ = 0.0;
  plot::LineStyle lineStyle_ = plot::LineStyle::Automatic;
  core::Color color_ = core::Color::Default();
  double strokeThickness_ = 1.0;
  double textRotation_ = 0.0;
  double minimumTextFontSize_ = 0.0;
};

}  // namespace platform::plot
