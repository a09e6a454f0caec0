#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "charts/ChartBuilderBase.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "server/records/DistributionRecord.h"

namespace velkaro {

// Six values per whole-number position: five category lines and a thicker sixth over a scale
// that starts at 0-12 and grows with the sixth value, with a vertical line at position 0.
class DistributionChartBuilder final : public ChartBuilderBase {
 public:
  // The text goes into the horizontal axis title.
  explicit DistributionChartBuilder(std::string_view title);

  void Clear();
  void Update(const std::vector<DistributionRecord>& records);

  const std::shared_ptr<platform::plot::LinearAxis>& HorizontalAxis() const { return xAxis_; }
  const std::shared_ptr<platform::plot::LinearAxis>& VerticalAxis() const { return yAxis_; }
  // Series 1-6 at indices 0-5.
  const std::array<std::shared_ptr<platform::plot::LineSeries>, 6>& Series() const {
    return series_;
  }
  const std::shared_ptr<platform::plot::LineAnnotation>& ZeroLine() const { return zeroLine_; }

 private:
  void UpdateXRange();

  std::shared_ptr<platform::plot::LinearAxis> xAxis_;
  std::shared_ptr<platform::plot::LinearAxis> yAxis_;
  std::array<std::shared_ptr<platform::plot::LineSeries>, 6> series_;
  std::shared_ptr<platform::plot::LineAnnotation> zeroLine_;
};

}  // namespace velkaro
