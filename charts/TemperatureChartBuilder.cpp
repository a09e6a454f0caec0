/*
 * Draws two temperature lines over one date axis and converts them when the user chose Fahrenheit.
 * The unit is read once during construction and decides both the value axis and the conversion, so
 * the two cannot disagree later. Each update refills one line and refits the date range over both,
 * so the two lists may arrive in either order.
 */
#include "charts/TemperatureChartBuilder.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "charts/ChartAxes.h"
#include "charts/ChartSeriesFactory.h"
#include "charts/PointRange.h"
#include "charts/TimePointSeries.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Color.h"
#include "platform/locator/Locator.h"
#include "platform/ui/NamedObjects.h"
#include "resources/TextResourceSet3.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

namespace plot = platform::plot;
using platform::core::Color;
using Texts = TextResourceSet3;

namespace {

constexpr const char* TemperatureAxisKey = "temperature";

// The store answers on its own thread, so waiting here on the main thread cannot deadlock.
bool ReadUseFahrenheit() {
  // A failed read must not keep the chart from being built, so it ends in Celsius. The default is
  // false as well when no choice is stored.
  try {
    return platform::async::Wait(AppObjectCache::UserAccount().GetOrCreate<bool>(
        std::string(TemperatureChartBuilder::TemperatureUnitKey), [] { return false; }));
  } catch (...) {
    platform::locator::Locator::Current().GetLogger<TemperatureChartBuilder>()->Warn(
        std::current_exception(), "The temperature unit cannot be read; showing Celsius.");
    return false;
  }
}

}  // namespace

// useFahrenheit_ is declared first and therefore initialised first, which valueAxis_ relies on.
// Both ranges cover the same temperatures: 0 * 9 / 5 + 32 = 32 and 40 * 9 / 5 + 32 = 104.
TemperatureChartBuilder::TemperatureChartBuilder()
    : useFahrenheit_(ReadUseFahrenheit()),
      dateAxis_(ChartAxes::CreateDateAxis(Texts::DateLabelFormatA())),
      valueAxis_(useFahrenheit_ ? ChartAxes::CreateValueAxis(TemperatureAxisKey, 32, 104)
                                : ChartAxes::CreateValueAxis(TemperatureAxisKey, 0, 40)),
      first_(ChartSeriesFactory::CreateOnAxis(Texts::TemperatureSeriesTitle1().value_or(""),
                                              Color::FromRgb(11, 36, 251), TemperatureAxisKey)),
      second_(ChartSeriesFactory::CreateOnAxis(Texts::TemperatureSeriesTitle2().value_or(""),
                                               Color::FromRgb(15, 127, 18), TemperatureAxisKey)) {
  platform::ui::RegisterNamedType<TemperatureChartBuilder>();
  dateAxis_->SetIntervalType(plot::DateTimeIntervalType::Hours);
  dateAxis_->SetMinorIntervalType(plot::DateTimeIntervalType::Hours);
  Model()->Axes().Add(valueAxis_);
  Model()->Axes().Add(dateAxis_);
  SetOverlayText(Texts::ChartWaitingText());
}

void TemperatureChartBuilder::UpdateFirstTemperature(const std::vector<TimePoint>& records) {
  Fill(*first_, records);
  EnsureInModel(Model()->Series(), first_);
  UpdateRange();
  RequestRedraw();
}

void TemperatureChartBuilder::UpdateSecondTemperature(const std::vector<TimePoint>& records) {
  Fill(*second_, records);
  EnsureInModel(Model()->Series(), second_);
  UpdateRange();
  RequestRedraw();
}

// The lines stay in the model without points, and the date axis keeps its range until an update
// finds a new one.
void TemperatureChartBuilder::Clear() {
  first_->Points().clear();
  second_->Points().clear();
  RemoveMarkers();
  SetOverlayText(Texts::ChartWaitingText());
}

void TemperatureChartBuilder::Fill(plot::LineSeries& series,
                                   const std::vector<TimePoint>& records) const {
  // Points are stored in the displayed unit, so 20 degrees Celsius becomes 20 * 9 / 5 + 32 = 68.
  TimePointSeries::Fill(series, records, [this](double celsius) {
    return useFahrenheit_ ? celsius * 9 / 5 + 32 : celsius;
  });
}

void TemperatureChartBuilder::UpdateRange() {
  // The two lists come from two server lists, so one of them may well be empty.
  std::optional<PointRange> range;
  // Lines spanning 2 to 5 and 4 to 9 give 2 to 9. A line without points is skipped; counted as the
  // empty range it would pull Lo down to -1 and fail the test below.
  for (const auto& series : {second_, first_}) {
    const auto own = PointRange::OfX(*series);
    if (!own) continue;
    range = range ? PointRange{std::min(range->Lo, own->Lo), std::max(range->Hi, own->Hi)} : own;
  }
  // A single point, or several at the same time, spans no width for the axis and so counts as no
  // data.
  if (range && range->Hi >= 0 && range->Lo >= 0 && range->Hi - range->Lo > 0) {
    ChartAxes::FixRange(*dateAxis_, range->Lo, range->Hi);
    SetOverlayText(std::nullopt);
  } else {
    SetOverlayText(Texts::ChartNoDataText());
  }
  RequestRedraw();
}

}  // namespace velkaro
