#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/plot/PlotModel.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotLayout.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {

struct RenderedChart {
  platform::render::ImageSurface Image;
  platform::render::PlotLayout Layout;
};

// Where a phone shows a chart, upright or turned.
struct PhoneScreen {
  const char* Name;
  int Width;
  int Height;
};

// Runs what the builders posted before drawing, and leaves nothing posted for the next test.
class ChartTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Runs the posted redraws, then draws the model and writes the PNG into the test's folder,
  // so a person can open what the test checked.
  RenderedChart Render(const platform::plot::PlotModel& model, const std::string& name,
                       int width = 1000, int height = 600) const;
  static std::size_t RunPosted();

 private:
  platform::ios::tests::TempFolder folder_;
};

// On a device hoursEast of UTC, so that a chart's local dates differ from the records' own.
template <int hoursEast>
class ZonedChartTest : public ChartTest {
 protected:
  platform::core::testing::TimeOverride time_{
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(hoursEast))};
};

}  // namespace velkaro::test
