#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartBuilderBase.h"
#include "platform/core/Color.h"
#include "platform/plot/CategoryAxis.h"
#include "platform/plot/ColumnSeries.h"
#include "platform/plot/LinearAxis.h"
#include "server/records/MeasurementRecordA.h"

namespace velkaro {

// One stacked column of five percent shares per record, labelled with the record's date in local
// time on the category axis. The two builders differ in the label's format and in how many
// columns an update shows.
class PercentColumnChartBuilderBase : public ChartBuilderBase {
 public:
  using ChartBuilderBase::ConfigureLegend;

  void Clear();
  // Appends one column per record, in date order, after the columns already there.
  void Update(const std::vector<MeasurementRecordA>& records);

  const std::shared_ptr<platform::plot::LinearAxis>& ValueAxis() const { return valueAxis_; }
  const std::shared_ptr<platform::plot::CategoryAxis>& CategoryAxis() const {
    return categoryAxis_;
  }
  // Columns 1-5 at indices 0-4.
  const std::array<std::shared_ptr<platform::plot::ColumnSeries>, 5>& Columns() const {
    return columns_;
  }

 protected:
  enum class Variant {
    // The last nine columns in view.
    LastNine,
    // Every column in view.
    All,
  };

  explicit PercentColumnChartBuilderBase(Variant variant);

 private:
  static std::shared_ptr<platform::plot::ColumnSeries> CreateColumnSeries(
      std::string title, platform::core::Color fill, platform::core::Color labelColor);

  void AddRecord(const MeasurementRecordA& record);
  void UpdateRange();

  Variant variant_;
  std::shared_ptr<platform::plot::LinearAxis> valueAxis_;
  std::shared_ptr<platform::plot::CategoryAxis> categoryAxis_;
  std::array<std::shared_ptr<platform::plot::ColumnSeries>, 5> columns_;
};

}  // namespace velkaro
