#pragma once

#include <string_view>

#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro {

// The numeric parameters of the local parameter table, keyed by the group and parameter texts of
// its rows (the member names, compared case-sensitively). Every lookup reads the whole table
// again, so a changed row is seen by the next lookup; a failing read reaches the caller and never
// turns into the default. Safe from any thread.
class ParameterCache {
 public:
  ParameterCache() = delete;

  // The stored value, or defaultValue when the table has no row for the pair.
  static double GetParameter(ParameterGroup group, ParameterId id, double defaultValue);
  static double GetParameterByName(std::string_view groupName, std::string_view parameterName,
                                   double defaultValue);
  // Reads the table into a new map and only then makes it current, so no reader sees a map half
  // filled; with reload false a current map is kept. Of two rows for one pair the later wins. A
  // failed read leaves the current map as it was.
  static void LoadParameters(bool reload);
};

}  // namespace velkaro
