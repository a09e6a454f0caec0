#pragma once

#include <boost/describe/class.hpp>
#include <functional>
#include <string>

namespace velkaro {

// One row of the flyout menu: its caption, in the texts' culture when it was made, its image,
// and what choosing it does.
struct MenuEntry {
  std::string Title;
  std::string Icon;
  bool IsSubEntry = false;
  std::function<void()> Action;
};

BOOST_DESCRIBE_STRUCT(MenuEntry, (), (Title, Icon, IsSubEntry))

}  // namespace velkaro
