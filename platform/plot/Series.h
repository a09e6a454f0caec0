#pragma once

#include <string>

#include "platform/plot/Axis.h"
#include "platform/plot/PlotElement.h"

namespace platform::plot {

// Base of the series kinds. A series is drawn on the model's default horizontal axis and on the
// vertical axis named by YAxisKey (empty: the model's default vertical axis).
class Series : public PlotElement {
 public:
  // Series with a title get an entry in the legend.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string value) { title_ = std::move(value); }
  const std::string& YAxisKey() const { return yAxisKey_; }
  void SetYAxisKey(std::string value) { yAxisKey_ = std::move(value); }

  // The axes found by the model's last update; null before.
  const Axis* XAxis() const { return xAxis_; }
  const Axis* YAxis() const { return yAxis_; }

 protected:
  Series() = default;

 private:
  friend class PlotModel;

  std::string title_;
  std::string yAxisKey_;
  Axis* xAxis_ = nullptr;
  Axis* yAxis_ = nullptr;
};

}  // namespace platform::plot
