#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/records/FeatureId.h"
#include "server/records/RightId.h"

namespace velkaro {

// What the signed-in user may do: the member names of the rights held and of the features on.
struct RightsSet {
  // A reply without a list leaves it missing; the tests then answer false.
  std::optional<std::vector<std::string>> RightNames = std::vector<std::string>{};
  std::optional<std::vector<std::string>> FeatureNames = std::vector<std::string>{};

  // Whether RightNames holds the right's member name (its digits when it has none), exactly.
  bool HasRight(RightId right) const;
  bool HasRight(int32_t right) const;
  // Whether any of the rights is held; stops at the first one that is.
  bool HasAnyRight(std::span<const RightId> rights) const;
};

BOOST_DESCRIBE_STRUCT(RightsSet, (), (RightNames, FeatureNames))

}  // namespace velkaro
