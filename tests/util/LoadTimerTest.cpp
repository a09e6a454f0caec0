/*
 * Checks when a load timer sends its events and with which times. Each case is a script of calls
 * at given milliseconds, played against a virtual clock that moves only when the test advances it.
 * A load event needs both a first result and a completion, in either order; the display event is
 * sent when asked for. Events are captured as text lines and compared whole.
 */
#include "util/LoadTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "tests/support/CapturedTelemetry.h"

namespace velkaro {
namespace {

using platform::core::TimeSpan;

enum class Call { StartPhase, StopPhase, FirstPart, FirstWhole, Completed, Display };

struct Step {
  // Milliseconds since the timer was made, not since the previous step; steps must be in ascending
  // order.
  int64_t AtMs;
  Call What;
  // Used by Completed alone.
  int32_t Count = 0;
};

struct TimingCase {
  const char* Name;
  std::vector<Step> Steps;
  std::vector<std::string> Events;
};

class LoadTimerTest : public ::testing::Test {
 protected:
  // The clock has to be installed before a timer is made, so that the timer's start is taken from
  // virtual time.
  void SetUp() override {
    clock_ = platform::async::VirtualClock::Install();
    platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry_);
  }
  // Both the locator and the current clock are global, so they are put back for other tests.
  void TearDown() override {
    platform::locator::Locator::Current().Reset();
    platform::core::SetCurrentClock(nullptr);
  }

  std::shared_ptr<platform::async::VirtualClock> clock_;
  const std::shared_ptr<testing::CapturedTelemetry> telemetry_ =
      std::make_shared<testing::CapturedTelemetry>();
};

TEST_F(LoadTimerTest, SendsTheLoadOnceBothEndsAreKnownAndTheDisplayTimeOnRequest) {
  // Phases are summed: 30 - 0 plus 130 - 110 gives PhaseMs=50. A repeated first result leaves
  // FirstResultMs alone but moves the start of the display time: after results at 100 and 250,
  // display at 600 gives 350. A first result that comes after both ends are known sends the load
  // event again, and a complete first result is its own completion, with no item count.
  const std::vector<TimingCase> cases = {
      {"first result, then completion",
       {{120, Call::FirstPart}, {900, Call::Completed, 35}},
       {"Load_List PhaseMs=0 FirstResultMs=120 CompletedMs=900 ItemCount=35"}},
      {"completion, then first result",
       {{900, Call::Completed, 35}, {950, Call::FirstPart}},
       {"Load_List PhaseMs=0 FirstResultMs=950 CompletedMs=900 ItemCount=35"}},
      {"a complete first result",
       {{200, Call::FirstWhole}},
       {"Load_List PhaseMs=0 FirstResultMs=200 CompletedMs=200 ItemCount=none"}},
      {"a second first result keeps the first time; phases add up",
       {{0, Call::StartPhase},
        {30, Call::StopPhase},
        {100, Call::FirstPart},
        {110, Call::StartPhase},
        {130, Call::StopPhase},
        {300, Call::FirstPart},
        {400, Call::Completed, 2}},
       {"Load_List PhaseMs=50 FirstResultMs=100 CompletedMs=400 ItemCount=2"}},
      // 0 ms is a time like any other, never "not yet".
      {"a first result at 0 ms, then completion and another first result",
       {{0, Call::FirstPart}, {900, Call::Completed, 35}, {1000, Call::FirstPart}},
       {"Load_List PhaseMs=0 FirstResultMs=0 CompletedMs=900 ItemCount=35",
        "Load_List PhaseMs=0 FirstResultMs=0 CompletedMs=900 ItemCount=35"}},
      {"completion at 0 ms, then first result",
       {{0, Call::Completed, 3}, {50, Call::FirstPart}},
       {"Load_List PhaseMs=0 FirstResultMs=50 CompletedMs=0 ItemCount=3"}},
      {"display time without a first result", {{500, Call::Display}}, {"Display_List DisplayMs=0"}},
      {"display time since the latest first result",
       {{100, Call::FirstPart}, {250, Call::FirstPart}, {600, Call::Display}},
       {"Display_List DisplayMs=350"}},
  };
  for (const auto& timing : cases) {
    SCOPED_TRACE(timing.Name);
    telemetry_->Clear();
    // A new timer for each case starts from zero, although the clock itself runs on from case to
    // case.
    LoadTimer timer("List");
    int64_t now = 0;
    for (const Step& step : timing.Steps) {
      // The clock moves by a difference, so the step's time is reduced by the time already
      // reached: from 120 to 900 it advances by 780.
      clock_->Advance(TimeSpan::FromMilliseconds(static_cast<double>(step.AtMs - now)));
      now = step.AtMs;
      switch (step.What) {
        case Call::StartPhase:
          timer.StartPhase();
          break;
        case Call::StopPhase:
          timer.StopPhase();
          break;
        case Call::FirstPart:
          timer.FirstResultShown(false);
          break;
        case Call::FirstWhole:
          timer.FirstResultShown(true);
          break;
        case Call::Completed:
          timer.LoadCompleted(step.Count);
          break;
        case Call::Display:
          timer.ReportDisplayTime();
          break;
      }
    }
    EXPECT_EQ(telemetry_->Lines(), timing.Events);
  }
}

}  // namespace
}  // namespace velkaro
