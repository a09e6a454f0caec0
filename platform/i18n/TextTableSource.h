#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::i18n {

// One text table as its data file gives it. The file is tab-separated: a header line
// "key<TAB>getter<TAB>neutral" followed by one column per culture that has texts ("de", "fr"),
// then one line per getter. Cells use the escapes of Unescape; an empty culture cell means that
// culture has no text of its own. Blank lines and lines starting with '#' are skipped.
struct TextTableSource {
  struct Row {
    std::string Key;
    std::string Getter;
    std::string Neutral;
    // One cell per culture, in the order of Cultures.
    std::vector<std::optional<std::string>> Texts;
  };

  std::vector<std::string> Cultures;
  std::vector<Row> Rows;

  // Throws FormatError naming the line for a malformed file, a getter that is no identifier, or
  // a getter name or key used twice.
  static TextTableSource Parse(std::string_view fileText);

  // "key (culture)" for every culture text whose composite placeholders ({0}, {1:N2}, ...) are not
  // the neutral text's; "{{" and "}}" are literal braces.
  std::vector<std::string> PlaceholderMismatches() const;
};

// What the generated sources are called and where they live.
struct TextTableNames {
  std::string ClassName;
  std::string Namespace;
  std::string BaseName;
  // How the generated source includes the generated header.
  std::string HeaderInclude;
};

std::string GenerateTextTableHeader(const TextTableSource& table, const TextTableNames& names);
std::string GenerateTextTableSource(const TextTableSource& table, const TextTableNames& names);

}  // namespace platform::i18n
