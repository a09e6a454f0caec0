/*
 * Ties the model's series and annotations to its axes and works out the axis ranges. Update runs
 * in a fixed order: axes are resolved, data ranges are gathered through the resolved pointers, and
 * then each axis settles its actual range. A model that cannot be drawn ends in a PlotError from
 * the first step.
 */
#include "platform/plot/PlotModel.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/plot/CategoryAxis.h"
#include "platform/plot/ColumnSeries.h"
#include "platform/plot/ColumnStacking.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/PlotError.h"

namespace platform::plot {

PlotModel::PlotModel() = default;
PlotModel::~PlotModel() = default;

// Axes are resolved even when updateData is false, as keys or axes may have changed; the data
// ranges then stay as they were last gathered.
void PlotModel::Update(bool updateData) {
  ResolveAxes();
  if (updateData) UpdateDataRanges();
  for (const auto& axis : axes_) axis->UpdateActualRange();
}

// Listeners are told after the update, so they see the new ranges; if Update throws, the event is
// not raised.
void PlotModel::Invalidate(bool updateData) {
  Update(updateData);
  invalidated_.Raise(PlotInvalidatedArgs{updateData});
}

// An empty key means the default axis, so ResolveAxes has to set defaultYAxis_ before it calls
// this.
Axis* PlotModel::VerticalAxisFor(const std::string& key) const {
  if (key.empty()) {
    if (!defaultYAxis_) throw PlotError("The model has no vertical axis.");
    return defaultYAxis_;
  }
  for (const auto& axis : axes_) {
    if (!axis->IsHorizontal() && axis->Key() == key) return axis.get();
  }
  throw PlotError("No vertical axis has the key '" + key + "'.");
}

void PlotModel::ResolveAxes() {
  std::set<std::string> keys;
  defaultXAxis_ = nullptr;
  defaultYAxis_ = nullptr;
  for (const auto& axis : axes_) {
    // Keys must be unique across horizontal and vertical axes together; empty keys may repeat.
    if (!axis->Key().empty() && !keys.insert(axis->Key()).second) {
      throw PlotError("Two axes have the key '" + axis->Key() + "'.");
    }
    // The first axis of each direction in list order becomes the default.
    Axis*& slot = axis->IsHorizontal() ? defaultXAxis_ : defaultYAxis_;
    if (!slot) slot = axis.get();
  }

  for (const auto& series : series_) {
    // Checked inside the loop, so a model without series or annotations needs no axes.
    if (!defaultXAxis_) throw PlotError("The model has no horizontal axis.");
    if (dynamic_cast<const ColumnSeries*>(series.get()) &&
        !dynamic_cast<const CategoryAxis*>(defaultXAxis_)) {
      throw PlotError("Column series need a category axis as the horizontal axis.");
    }
    series->xAxis_ = defaultXAxis_;
    series->yAxis_ = VerticalAxisFor(series->YAxisKey());
  }
  for (const auto& annotation : annotations_) {
    if (!defaultXAxis_) throw PlotError("The model has no horizontal axis.");
    annotation->xAxis_ = defaultXAxis_;
    annotation->yAxis_ = VerticalAxisFor(annotation->YAxisKey());
  }
}

void PlotModel::UpdateDataRanges() {
  for (const auto& axis : axes_) axis->ResetDataRange();

  std::vector<const ColumnSeries*> columns;
  // A bar carries only a const series pointer; this map leads back to the axis to widen.
  std::map<const ColumnSeries*, Axis*> columnYAxes;
  for (const auto& series : series_) {
    if (const auto* line = dynamic_cast<const LineSeries*>(series.get())) {
      for (const DataPoint& point : line->Points()) {
        // A point without a position is not drawn; one without a value still marks its place.
        if (!std::isfinite(point.X)) continue;
        series->xAxis_->IncludeInDataRange(point.X);
        series->yAxis_->IncludeInDataRange(point.Y);
      }
    } else if (const auto* column = dynamic_cast<const ColumnSeries*>(series.get())) {
      columns.push_back(column);
      columnYAxes[column] = series->yAxis_;
    }
  }
  // Stacking comes after all the series are collected, because a pile's height depends on the
  // columns before it. Category 3 takes 2.5 to 3.5, its full slot, and an unstacked bar brings in
  // its base at 0.
  for (const ColumnBar& bar : StackColumns(columns)) {
    defaultXAxis_->IncludeInDataRange(bar.Category - 0.5);
    defaultXAxis_->IncludeInDataRange(bar.Category + 0.5);
    Axis* y = columnYAxes.at(bar.Series);
    y->IncludeInDataRange(bar.Bottom);
    y->IncludeInDataRange(bar.Top);
  }
  // Labelled categories get their slots even without columns: four labels include -0.5 to 3.5.
  for (const auto& axis : axes_) {
    if (const auto* categories = dynamic_cast<const CategoryAxis*>(axis.get())) {
      if (!categories->Labels().empty()) {
        axis->IncludeInDataRange(-0.5);
        axis->IncludeInDataRange(static_cast<double>(categories->Labels().size()) - 0.5);
      }
    }
  }
}

}  // namespace platform::plot
