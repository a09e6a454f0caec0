#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// An item whose text key names a text of the text tables.
struct TextKeyItem {
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> TextKey{};
};

BOOST_DESCRIBE_STRUCT(TextKeyItem, (), (Ref1, Ref2, TextKey))

}  // namespace velkaro
