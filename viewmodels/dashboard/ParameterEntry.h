#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace velkaro {

// One parameter as the settings list shows it.
struct ParameterEntry {
  std::string Label;
  std::string Value;
};

BOOST_DESCRIBE_STRUCT(ParameterEntry, (), (Label, Value))

}  // namespace velkaro
