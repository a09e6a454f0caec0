#pragma once

#include <string_view>

namespace velkaro {

// The fixed log lines of one source of date markers.
struct MarkerTexts {
  std::string_view Fetch;
  std::string_view LoadError;
  std::string_view RefreshError;
};

// The lines of the dated entries, the same in both period view models.
inline constexpr MarkerTexts EntryMarkerTexts{
    .Fetch = "Fetching the dated entries of the period.",
    .LoadError = "The dated entries of the period could not be loaded.",
    .RefreshError = "The dated entries of the period could not be refreshed."};

}  // namespace velkaro
