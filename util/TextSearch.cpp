/*
 * Finds a term in a text, either exactly or ignoring case. Positions of the exact search are byte
 * offsets into the string.
 */
#include "util/TextSearch.h"

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace velkaro {

std::vector<std::size_t> FindAllIndexes(const std::optional<std::string>& text,
                                        const std::optional<std::string>& term,
                                        TextComparison comparison) {
  std::vector<std::size_t> indexes;
  // An empty term must stop here: the exact loop below advances by the term's size and would never
  // end.
  if (platform::core::IsEmpty(text) || platform::core::IsEmpty(term)) return indexes;
  if (comparison == TextComparison::IgnoreCase) {
    for (const auto& match : platform::core::FindAllIgnoreCase(*text, *term)) {
      indexes.push_back(match.Position);
    }
    return indexes;
  }
  // Goes on after the end of each match, so matches do not overlap: "aa" in "aaaa" gives 0 and 2.
  for (std::size_t at = text->find(*term); at != std::string::npos;
       at = text->find(*term, at + term->size())) {
    indexes.push_back(at);
  }
  return indexes;
}

bool ContainsText(const std::optional<std::string>& text, const std::optional<std::string>& value,
                  TextComparison comparison) {
  // Only absence is refused here; an exact search for an empty value gives true.
  if (!text || !value) return false;
  if (comparison == TextComparison::IgnoreCase) {
    return platform::core::ContainsIgnoreCase(*text, *value);
  }
  return text->find(*value) != std::string::npos;
}

}  // namespace velkaro
