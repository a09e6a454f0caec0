#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "viewmodels/dashboard/ParameterEntry.h"

namespace velkaro {

// A titled group of the settings list.
struct ParameterSection {
  std::string Header;
  std::vector<ParameterEntry> Entries;
};

BOOST_DESCRIBE_STRUCT(ParameterSection, (), (Header, Entries))

}  // namespace velkaro
