#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velkaro {

// An object that knows the current search term, such as a searchable list's view model. The
// class that implements it registers itself once with
// platform::ui::RegisterInterface<SearchTermSource, ThatClass>(), so a converter that is handed
// the object as its parameter finds it.
class SearchTermSource {
 public:
  virtual ~SearchTermSource() = default;
  // Gives the term at the moment it is called.
  virtual std::function<std::optional<std::string>()> SearchTermFunction() const = 0;
};

}  // namespace velkaro
