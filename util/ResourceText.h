#pragma once

#include <string>
#include <string_view>

#include "platform/core/Culture.h"

namespace velkaro {

// One text of a named resource set, read in the current text culture each time it is asked for.
class ResourceText {
 public:
  static constexpr std::string_view MissingTextPrefix = "[";
  static constexpr std::string_view MissingTextSuffix = "]";

  ResourceText(std::string setName, std::string key);

  // The text culture when the text was made (absent: each thread's UI culture); the text itself
  // follows the current one.
  const platform::core::Culture* CreationCulture() const;
  // The set's text for the key; the key between the two missing-text marks when the set or the
  // key is unknown.
  std::string Text() const;

 private:
  const platform::core::Culture* creationCulture_;
  std::string setName_;
  std::string key_;
};

}  // namespace velkaro
