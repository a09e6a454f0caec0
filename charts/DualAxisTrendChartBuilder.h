#pragma once

#include <memory>
#include <vector>

#include "charts/TwoSourceMarkerChartBuilderBase.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/RectangleAnnotation.h"
#include "server/records/TimePoint.h"

namespace velkaro {

// Three dated series: two on a left scale of 0-60 and a scaled one on a right scale of 0-12
// with two translucent threshold bands; date markers on top.
class DualAxisTrendChartBuilder final : public TwoSourceMarkerChartBuilderBase {
 public:
  DualAxisTrendChartBuilder();

  using ChartBuilderBase::ConfigureLegend;

  // The lower band's lower bound. No redraw.
  double LowerThreshold() const;
  void SetLowerThreshold(double value);
  // Where the lower band ends and the upper band starts. No redraw.
  double UpperThreshold() const;
  void SetUpperThreshold(double value);
  // The period the owner shows when it chooses none: a week.
  platform::core::TimeSpan DefaultPeriod() const;

  // The date axis shows start to one day after end, in local time. No redraw.
  void SetDateRange(platform::core::DateTime start, platform::core::DateTime end);
  void UpdateFirstSeries(const std::vector<TimePoint>& records);
  void UpdateSecondSeries(const std::vector<TimePoint>& records);
  // Series 3 at value × TrendScale + TrendOffset, the two stored parameters (−60 and 80 when
  // none is stored) read once per call.
  void UpdateScaledSeries(const std::vector<TimePoint>& records);
  void Clear();

  const std::shared_ptr<platform::plot::DateTimeAxis>& DateAxis() const { return dateAxis_; }
  const std::shared_ptr<platform::plot::LinearAxis>& LeftAxis() const { return leftAxis_; }
  const std::shared_ptr<platform::plot::LinearAxis>& RightAxis() const { return rightAxis_; }
  const std::shared_ptr<platform::plot::RectangleAnnotation>& LowerBand() const {
    return lowerBand_;
  }
  const std::shared_ptr<platform::plot::RectangleAnnotation>& UpperBand() const {
    return upperBand_;
  }
  // Series 1-3 at indices 0-2.
  const std::shared_ptr<platform::plot::LineSeries>& Series(std::size_t index) const {
    return series_.at(index);
  }

 private:
  // Shows the bands once there is anything to draw: points or markers.
  void UpdateBands();

  std::shared_ptr<platform::plot::DateTimeAxis> dateAxis_;
  std::shared_ptr<platform::plot::LinearAxis> leftAxis_;
  std::shared_ptr<platform::plot::LinearAxis> rightAxis_;
  std::shared_ptr<platform::plot::RectangleAnnotation> lowerBand_;
  std::shared_ptr<platform::plot::RectangleAnnotation> upperBand_;
  std::vector<std::shared_ptr<platform::plot::LineSeries>> series_;
};

}  // namespace velkaro
