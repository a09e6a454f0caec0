#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/telemetry/TelemetryRecord.h"
#include "platform/ui/Harness.h"

namespace platform::ios {

// What a wait on the running app waits for: something on its screen, or an event it recorded.
struct WaitCondition {
  std::function<bool(const ui::Harness&)> Holds;
  // What did not come about, for the failure: "Nothing named 'Save' was shown".
  std::string Failure;

  // One of: name NAME (an element registered under the name is shown), text TEXT (an element
  // showing the text is), rows NAME MIN (the named list has at least MIN rows), chart (a plot
  // view shows a series with a finite point), page CLASS (a page on screen is of the class, its
  // namespace left out), title TEXT (the shown navigation bar's title), gone TEXT (nothing shown
  // shows the text), event NAME (the records hold an event of the name). Shown is what the
  // window shows some of (ScreenReach::Shows), the list and the plot view too; what lies off the
  // screen is not. Anything else is an ArgumentError.
  static WaitCondition Parse(std::string_view argument,
                             std::function<std::vector<telemetry::TelemetryRecord>()> records);
};

}  // namespace platform::ios
