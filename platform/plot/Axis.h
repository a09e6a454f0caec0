#pragma once

#include <boost/describe/enum.hpp>
#include <functional>
#include <optional>
#include <string>

#include "platform/plot/AxisTicks.h"
#include "platform/plot/LineStyle.h"
#include "platform/plot/PlotElement.h"

namespace platform::plot {

enum class AxisPosition { Left, Right, Bottom };
BOOST_DESCRIBE_ENUM(AxisPosition, Left, Right, Bottom)

// Base of the axis kinds. Minimum and Maximum fix the shown range (unset: the data range);
// AbsoluteMinimum and AbsoluteMaximum bound whatever is shown, also zoom and pan. The actual range
// is worked out by the model's update.
class Axis : public PlotElement {
 public:
  using Formatter = std::function<std::string(double)>;

  AxisPosition Position() const { return position_; }
  void SetPosition(AxisPosition value) { position_ = value; }
  bool IsHorizontal() const { return position_ == AxisPosition::Bottom; }

  const std::string& Key() const { return key_; }
  void SetKey(std::string value) { key_ = std::move(value); }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string value) { title_ = std::move(value); }

  std::optional<double> Minimum() const { return minimum_; }
  void SetMinimum(std::optional<double> value) { minimum_ = value; }
  std::optional<double> Maximum() const { return maximum_; }
  void SetMaximum(std::optional<double> value) { maximum_ = value; }
  std::optional<double> AbsoluteMinimum() const { return absoluteMinimum_; }
  void SetAbsoluteMinimum(std::optional<double> value) { absoluteMinimum_ = value; }
  std::optional<double> AbsoluteMaximum() const { return absoluteMaximum_; }
  void SetAbsoluteMaximum(std::optional<double> value) { absoluteMaximum_ = value; }

  bool IsZoomEnabled() const { return isZoomEnabled_; }
  void SetIsZoomEnabled(bool value) { isZoomEnabled_ = value; }
  bool IsPanEnabled() const { return isPanEnabled_; }
  void SetIsPanEnabled(bool value) { isPanEnabled_ = value; }

  plot::LineStyle MajorGridlineStyle() const { return majorGridlineStyle_; }
  void SetMajorGridlineStyle(plot::LineStyle value) { majorGridlineStyle_ = value; }
  plot::LineStyle MinorGridlineStyle() const { return minorGridlineStyle_; }
  void SetMinorGridlineStyle(plot::LineStyle value) { minorGridlineStyle_ = value; }

  // Distances between ticks in axis units; unset chooses them from the space on screen.
  // A step that is not a positive finite number throws ArgumentOutOfRangeError.
  std::optional<double> MajorStep() const { return majorStep_; }
  void SetMajorStep(std::optional<double> value);
  std::optional<double> MinorStep() const { return minorStep_; }
  void SetMinorStep(std::optional<double> value);

  // Label rotation in degrees, counter-clockwise.
  double Angle() const { return angle_; }
  void SetAngle(double value) { angle_ = value; }

  const Formatter& LabelFormatter() const { return labelFormatter_; }
  void SetLabelFormatter(Formatter value) { labelFormatter_ = std::move(value); }

  // Show [minimum, maximum], kept inside the absolute limits; nothing when zoom is off.
  // A range that is not increasing throws ArgumentError.
  void Zoom(double minimum, double maximum);
  // Move the shown range by delta axis units without leaving the absolute limits; nothing when
  // pan is off.
  void Pan(double delta);
  // Drop what zoom and pan did; the next update shows Minimum..Maximum again.
  void Reset();

  // The range as of the last update of the model (0..1 before the first).
  double ActualMinimum() const { return actualMinimum_; }
  double ActualMaximum() const { return actualMaximum_; }
  // The range of the data on this axis as of the last data update; unset without data.
  std::optional<double> DataMinimum() const { return dataMinimum_; }
  std::optional<double> DataMaximum() const { return dataMaximum_; }

  // Ticks and labels over the actual range for an axis of that many pixels, with labels at
  // least minimumSpacing pixels apart where the steps are chosen automatically.
  virtual AxisTicks Ticks(double pixelLength, double minimumSpacing) const = 0;
  // The label formatter's text, or the axis kind's own.
  std::string FormatLabel(double value) const;

 protected:
  Axis() = default;
  virtual std::string DefaultLabel(double value) const = 0;

 private:
  friend class PlotModel;

  void ResetDataRange();
  void IncludeInDataRange(double value);
  // Throws PlotError when the range is empty after clamping to the absolute limits.
  void UpdateActualRange();
  std::pair<double, double> ClampToLimits(double minimum, double maximum) const;

  AxisPosition position_ = AxisPosition::Left;
  std::string key_;
  std::string title_;
  std::optional<double> minimum_;
  std::optional<double> maximum_;
  std::optional<double> absoluteMinimum_;
  std::optional<double> absoluteMaximum_;
  bool isZoomEnabled_ = true;
  bool isPanEnabled_ = true;
  plot::LineStyle majorGridlineStyle_ = plot::LineStyle::None;
  plot::LineStyle minorGridlineStyle_ = plot::LineStyle::None;
  std::optional<double> majorStep_;
  std::optional<double> minorStep_;
  double angle_ = 0.0;
  Formatter labelFormatter_;

  std::optional<std::pair<double, double>> view_;
  std::optional<double> dataMinimum_;
  std::optional<double> dataMaximum_;
  double actualMinimum_ = 0.0;
  double actualMaximum_ = 1.0;
};

}  // namespace platform::plot
