#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/records/TextKeyItem.h"

namespace velkaro {

// A list of items whose text keys are shown joined.
struct TextKeyList {
  std::optional<std::string> Ref1{};
  // The server may send no list, or null items in it.
  std::optional<std::vector<std::optional<TextKeyItem>>> Items{};

  // The texts of the items' keys in the views' text table and the current UI culture, in order,
  // without separators; items without a key or without a text under it, and missing items, add
  // nothing.
  std::string CombinedText() const;
};

BOOST_DESCRIBE_STRUCT(TextKeyList, (), (Ref1, Items))

}  // namespace velkaro
