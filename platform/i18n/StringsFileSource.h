#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::i18n {

// The bundle strings of one language: lines "KEY = text" (white space around '=' ignored, the
// text with the escapes of Unescape); blank lines and lines starting with '#' are skipped.
struct StringsFileSource {
  std::vector<std::pair<std::string, std::string>> Entries;

  // Throws FormatError naming the line for a line without '=', an empty key or a key used twice.
  static StringsFileSource Parse(std::string_view fileText);

  // Keys whose text does not hold exactly one object placeholder "%@".
  std::vector<std::string> KeysWithoutOnePlaceholder() const;
};

struct StringsLanguage {
  std::string Language;
  StringsFileSource Strings;
};

// A source that registers every language of the table with BundleStrings when the program
// starts; it must be compiled into the program itself.
std::string GenerateStringsSource(std::string_view table,
                                  const std::vector<StringsLanguage>& languages);

}  // namespace platform::i18n
