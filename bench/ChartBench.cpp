// The largest chart a user sees, built and drawn through its builder, against a bare model of
// the same points drawn the same way. Counters: "chart_ms" (builder: construct, update, markers,
// the posted redraws, drawing), "bare_ms" (update and drawing of the bare model) and
// "ratio" = chart_ms / bare_ms, which aims to stay at or below 1.5.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "charts/LevelTrendChartBuilder.h"
#include "platform/async/MainLoop.h"
#include "platform/core/DateTime.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotModel.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotRenderer.h"
#include "server/records/KeyedDateRecord.h"
#include "server/records/MeasurementRecordB.h"

namespace {

using namespace platform;
using velkaro::KeyedDateRecord;
using velkaro::MeasurementRecordB;

// A fixed UTC start gives each run the same records, whatever the day it runs on.
const core::DateTime Start(2024, 3, 1, 0, 0, 0, 0, core::DateTimeKind::Utc);

// 25 days at 10-minute resolution.
std::vector<MeasurementRecordB> Records() {
  std::vector<MeasurementRecordB> records;
  // This makes 3600 records. The last one, i = 3599, lies 35990 minutes after Start, at 23:50 on
  // the twenty-fifth day.
  for (int i = 0; i < 25 * 24 * 6; ++i) {
    const double wave = std::sin(i / 40.0);
    // The first five values share one sine and stay 2 apart, so their curves run parallel. The
    // sixth swings between 9 and 15 and can cross the fifth, which stays between 9 and 11.
    records.push_back({Start.AddMinutes(i * 10.0), 2 + wave, 4 + wave, 6 + wave, 8 + wave,
                       10 + wave, 12 + 3 * std::sin(i / 90.0)});
  }
  return records;
}

std::vector<KeyedDateRecord> Entries() {
  std::vector<KeyedDateRecord> entries;
  for (int day = 0; day < 25; ++day) {
    // Day 0 gives "Visit 1" on 1 March at 09:00 UTC and day 24 gives "Visit 25" on 25 March, so
    // the markers fall within the records' time span.
    entries.push_back({Start.AddDays(day).AddHours(9), "Visit " + std::to_string(day + 1)});
  }
  return entries;
}

std::unique_ptr<plot::PlotModel> BareModel(const std::vector<MeasurementRecordB>& records) {
  auto model = std::make_unique<plot::PlotModel>();
  model->Axes().Add(std::make_shared<plot::LinearAxis>());
  model->Axes().Add(std::make_shared<plot::DateTimeAxis>());
  for (int n = 0; n < 6; ++n) {
    auto series = std::make_shared<plot::LineSeries>();
    series->SetStrokeThickness(n == 5 ? 4 : 2);
    // With n from 0 to 5, red climbs from 0 to 200 and blue falls from 200 to 50, so each channel
    // stays within a byte.
    series->SetColor(core::Color::FromRgb(40 * n, 20, 200 - 30 * n));
    for (const MeasurementRecordB& record : records) {
      const double values[] = {record.Value1, record.Value2, record.Value3,
                               record.Value4, record.Value5, record.Value6};
      // Six series of 3600 points make 21600 time conversions. They happen before the measured
      // loop, so bare_ms leaves out the cost of filling the model.
      series->Points().push_back(
          {plot::DateTimeAxis::ToDouble(record.Time.ToLocalTime()), values[n]});
    }
    model->Series().Add(series);
  }
  return model;
}

double Milliseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

void BM_LevelTrendChartAgainstBareModel(benchmark::State& state) {
  const std::vector<MeasurementRecordB> records = Records();
  const std::vector<KeyedDateRecord> entries = Entries();
  const std::unique_ptr<plot::PlotModel> bare = BareModel(records);
  render::ImageSurface image(1000, 600);
  cairo_t* cr = cairo_create(image.Native());
  const render::PlotRenderer renderer;
  const render::Rect bounds{0, 0, 1000, 600};

  double chartMs = 0;
  double bareMs = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    {
      // The builder lives in its own block, and the clock is read after the block closes, so
      // chart_ms also includes its destruction.
      velkaro::LevelTrendChartBuilder chart;
      chart.Update(records);
      chart.ShowMarkers(entries);
      async::MainLoop::Instance().RunUntilIdle();
      renderer.Render(*chart.Model(), cr, bounds);
      // Flushing makes cairo finish pending drawing on the surface, so that work counts towards
      // the side that asked for it.
      cairo_surface_flush(image.Native());
    }
    chartMs += Milliseconds(std::chrono::steady_clock::now() - begin);

    begin = std::chrono::steady_clock::now();
    // The bare model is reused across iterations, so it is invalidated each time to have its
    // update measured along with its drawing.
    bare->Invalidate(true);
    renderer.Render(*bare, cr, bounds);
    cairo_surface_flush(image.Native());
    bareMs += Milliseconds(std::chrono::steady_clock::now() - begin);
  }
  cairo_destroy(cr);
  const double iterations = static_cast<double>(state.iterations());
  state.counters["chart_ms"] = chartMs / iterations;
  state.counters["bare_ms"] = bareMs / iterations;
  // Both sums cover the same iterations, so dividing the totals gives the same result as dividing
  // the two averages.
  state.counters["ratio"] = chartMs / bareMs;
}
BENCHMARK(BM_LevelTrendChartAgainstBareModel)->Unit(benchmark::kMillisecond);

}  // namespace
