#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/TextComparison.h"

namespace velkaro {

// The byte positions where term occurs in text, ascending and never overlapping: each search
// continues after the previous match (whose length, ignoring case, may differ from the term's).
// An absent or empty text or term gives none.
std::vector<std::size_t> FindAllIndexes(const std::optional<std::string>& text,
                                        const std::optional<std::string>& term,
                                        TextComparison comparison);
// Whether value occurs in text; an empty value occurs in every text, an absent text or value
// never.
bool ContainsText(const std::optional<std::string>& text, const std::optional<std::string>& value,
                  TextComparison comparison);

}  // namespace velkaro
