#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::collation {

// Texts in the order the current culture's language sorts them: a letter with a mark beside its
// base letter where the language says so ("Äpfel" before "Zucker" in German and English, after
// it in Swedish), then marks, then case, a small letter before its capital. Texts that differ in
// nothing the culture orders compare equal. Any thread; each thread sorts by its own culture.
// The collation data is large, which is why this lives apart from the core's own ordering.
class CultureCollator {
 public:
  CultureCollator() = delete;

  // Negative, zero or positive.
  static int Compare(std::string_view a, std::string_view b);
  // An absent text comes before any other; two absent texts are equal.
  static int CompareOptional(const std::optional<std::string>& a,
                             const std::optional<std::string>& b);
};

}  // namespace platform::collation
