/*
 * Sets up the small plot model shared by plot tests; the axes and lines stay reachable through
 * shared pointers, so they can still be changed after being added.
 */
#pragma once

#include <memory>

#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotModel.h"

namespace platform::plot::testing {

// A model with a bottom axis and a left axis keyed "y".
struct TwoAxisModel {
  PlotModel Model;
  std::shared_ptr<LinearAxis> X = std::make_shared<LinearAxis>();
  std::shared_ptr<LinearAxis> Y = std::make_shared<LinearAxis>();

  TwoAxisModel() {
    X->SetPosition(AxisPosition::Bottom);
    // Left is the default position, so only X needs one set.
    Y->SetKey("y");
    Model.Axes().Add(X);
    Model.Axes().Add(Y);
  }

  std::shared_ptr<LineSeries> AddLine(std::initializer_list<DataPoint> points) {
    auto series = std::make_shared<LineSeries>();
    series->Points().assign(points);
    Model.Series().Add(series);
    return series;
  }
};

}  // namespace platform::plot::testing
