#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace velkaro {

// One row of a record's details: what the value is, and the value.
struct DetailRow {
  std::string Caption;
  std::string Value;

  bool operator==(const DetailRow&) const = default;
};

BOOST_DESCRIBE_STRUCT(DetailRow, (), (Caption, Value))

}  // namespace velkaro
