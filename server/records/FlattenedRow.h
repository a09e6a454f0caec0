#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// One child value of a parent, flattened out of a download.
struct FlattenedRow {
  std::optional<std::string> ParentKey{};
  std::optional<std::string> ChildText{};
  double ChildValue{};

  std::string ToString() const;
};

BOOST_DESCRIBE_STRUCT(FlattenedRow, (), (ParentKey, ChildText, ChildValue))

}  // namespace velkaro
