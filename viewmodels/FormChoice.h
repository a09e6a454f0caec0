#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace velkaro {

// An entry of a choice list: the key that is stored and the text that is shown.
struct FormChoice {
  std::string Key;
  std::string Text;

  bool operator==(const FormChoice&) const = default;
};

BOOST_DESCRIBE_STRUCT(FormChoice, (), (Key, Text))

}  // namespace velkaro
