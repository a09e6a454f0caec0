#pragma once

#include <string_view>

namespace velkaro {

// The fixed log lines of one chart view model's load, fetch and refresh.
struct ChartTexts {
  // The lines several chart view models share.
  static constexpr std::string_view CommonFetch = "Fetching the chart data.";
  static constexpr std::string_view CommonRefresh = "Refreshing the chart data.";
  static constexpr std::string_view LevelLoad = "Loading the levels of the subject.";

  std::string_view Load;
  std::string_view Fetch;
  std::string_view Refresh;
};

}  // namespace velkaro
