/*
 * Folds, trims, compares and escapes UTF-8 text, decoding it code point by code point where bytes
 * are not enough. The ordinal comparison that ignores case rests on the single-character FoldCase,
 * which picks a script's folding function by range, so changing one mapping changes order and
 * equality together. The trimming functions return views into their argument, which must outlive
 * the result, and blank means whatever Trim reduces to nothing.
 */
#include "platform/core/Text.h"

#include <algorithm>

#include "platform/core/Utf8.h"

namespace platform::core {
namespace {

// Pairs laid out upper, lower, upper, lower ... from first to last.
bool IsUpperOfEvenPair(char32_t value, char32_t first, char32_t last) {
  // The parity is counted from first, so a range may start at an odd value: from 0x139 on, 0x139
  // is upper and 0x13A is not.
  return value >= first && value <= last && (value - first) % 2 == 0;
}

char32_t FoldLatin(char32_t value) {
  if (value >= 0xC0 && value <= 0xDE && value != 0xD7) return value + 0x20;
  if (value == 0xB5) return 0x3BC;  // micro sign folds to Greek mu
  // The ranges leave out code points that do not pair with a neighbour: 0x130, 0x131, 0x138 and
  // 0x149 fall in the gaps and fold to themselves.
  if (IsUpperOfEvenPair(value, 0x100, 0x12F) || IsUpperOfEvenPair(value, 0x132, 0x137) ||
      IsUpperOfEvenPair(value, 0x14A, 0x177) || IsUpperOfEvenPair(value, 0x139, 0x148) ||
      IsUpperOfEvenPair(value, 0x179, 0x17E)) {
    return value + 1;
  }
  if (value == 0x178) return 0xFF;
  if (value == 0x17F) return 's';  // long s
  if (IsUpperOfEvenPair(value, 0x1E00, 0x1E95) || IsUpperOfEvenPair(value, 0x1EA0, 0x1EFF)) {
    return value + 1;
  }
  if (value == 0x1E9E) return 0xDF;  // capital sharp s
  return value;
}

char32_t FoldGreek(char32_t value) {
  if (value >= 0x391 && value <= 0x3AB && value != 0x3A2) return value + 0x20;
  if (value >= 0x388 && value <= 0x38A) return value + 0x25;
  if (IsUpperOfEvenPair(value, 0x3D8, 0x3EF)) return value + 1;
  // Besides irregular capitals, symbol variants fold to their plain letter: 0x3D1 and 0x3F4 both
  // give 0x3B8, the theta that 0x398 gives above.
  switch (value) {
    case 0x37F:
      return 0x3F3;
    case 0x386:
      return 0x3AC;
    case 0x38C:
      return 0x3CC;
    case 0x38E:
      return 0x3CD;
    case 0x38F:
      return 0x3CE;
    case 0x3C2:
      return 0x3C3;  // final sigma
    case 0x3CF:
      return 0x3D7;
    case 0x3D0:
      return 0x3B2;
    case 0x3D1:
      return 0x3B8;
    case 0x3D5:
      return 0x3C6;
    case 0x3D6:
      return 0x3C0;
    case 0x3F0:
      return 0x3BA;
    case 0x3F1:
      return 0x3C1;
    case 0x3F4:
      return 0x3B8;
    case 0x3F5:
      return 0x3B5;
    case 0x3F7:
      return 0x3F8;
    case 0x3F9:
      return 0x3F2;
    case 0x3FA:
      return 0x3FB;
    case 0x3FD:
      return 0x37B;
    case 0x3FE:
      return 0x37C;
    case 0x3FF:
      return 0x37D;
    default:
      return value;
  }
}

char32_t FoldCyrillicArmenian(char32_t value) {
  if (value >= 0x400 && value <= 0x40F) return value + 0x50;
  if (value >= 0x410 && value <= 0x42F) return value + 0x20;
  if (IsUpperOfEvenPair(value, 0x460, 0x481) || IsUpperOfEvenPair(value, 0x48A, 0x4BF) ||
      IsUpperOfEvenPair(value, 0x4D0, 0x52F)) {
    return value + 1;
  }
  if (value == 0x4C0) return 0x4CF;
  // Here the capitals are the odd code points, 0x4C1 folding to 0x4C2, as 0x4C0 has its partner at
  // 0x4CF.
  if (value >= 0x4C1 && value <= 0x4CE && (value - 0x4C1) % 2 == 0) return value + 1;
  if (value >= 0x531 && value <= 0x556) return value + 0x30;
  return value;
}

}  // namespace

char32_t FoldCase(char32_t value) {
  if (value < 0x80) return value >= 'A' && value <= 'Z' ? value + 0x20 : value;
  if (value < 0x370) return FoldLatin(value);
  if (value < 0x400) return FoldGreek(value);
  if (value < 0x590) return FoldCyrillicArmenian(value);
  if (value >= 0x1E00 && value <= 0x1EFF) return FoldLatin(value);
  switch (value) {
    case 0x212A:
      return 'k';  // Kelvin sign
    case 0x212B:
      return 0xE5;  // Angstrom sign
    default:
      return value;
  }
}

std::string FoldCase(std::string_view text) {
  std::string folded;
  // The source size is only a hint: the Kelvin sign shrinks from three bytes to one, so offsets in
  // folded text need not fit the original.
  folded.reserve(text.size());
  for (const CodePoint& point : CodePoints(text)) AppendCodePoint(folded, FoldCase(point.Value));
  return folded;
}

bool IsEmpty(std::string_view text) { return text.empty(); }
bool IsEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

bool IsBlank(std::string_view text) { return Trim(text).empty(); }
bool IsBlank(const std::optional<std::string>& text) { return !text || IsBlank(*text); }

std::string_view TrimStart(std::string_view text) {
  for (const CodePoint& point : CodePoints(text)) {
    if (!IsWhiteSpace(point.Value)) return text.substr(point.Offset);
  }
  return text.substr(text.size());
}

std::string_view TrimEnd(std::string_view text) {
  // end follows the last character that is not white space, so for "a b " it stops at 3 and for
  // blank text it stays 0.
  size_t end = 0;
  for (const CodePoint& point : CodePoints(text)) {
    if (!IsWhiteSpace(point.Value)) end = point.Offset + point.Length;
  }
  return text.substr(0, end);
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

int CompareOrdinal(std::string_view a, std::string_view b) {
  // compare takes bytes as unsigned, which is what makes byte order equal code-point order in
  // UTF-8; the result is narrowed to -1, 0 or 1.
  const int order = a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  CodePoints::Iterator left = CodePoints(a).begin();
  CodePoints::Iterator right = CodePoints(b).begin();
  const CodePoints::Iterator leftEnd = CodePoints(a).end();
  const CodePoints::Iterator rightEnd = CodePoints(b).end();
  for (; left != leftEnd && right != rightEnd; ++left, ++right) {
    const char32_t x = FoldCase(left->Value);
    const char32_t y = FoldCase(right->Value);
    if (x != y) return x < y ? -1 : 1;
  }
  // One text ran out with all before it equal, so the shorter sorts first: "ab" against "ABC"
  // gives -1.
  if (left == leftEnd) return right == rightEnd ? 0 : -1;
  return 1;
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  return CompareOrdinalIgnoreCase(a, b) == 0;
}

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The size test comes first because std::equal reads as many bytes of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

bool ContainsIgnoreCase(std::string_view text, std::string_view value) {
  return FindIgnoreCase(text, value).has_value();
}

std::optional<size_t> IndexOfIgnoreCase(std::string_view text, std::string_view value,
                                        size_t start) {
  if (auto match = FindIgnoreCase(text, value, start)) return match->Position;
  return std::nullopt;
}

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  size_t at = 0;
  // Each round copies one plain run and handles one code point after it. Bytes from 0x80 up end a
  // run whether char is signed or not.
  while (at < text.size()) {
    // Printable ASCII, nearly all of a log line, goes over in runs; only the rest is decoded.
    size_t plain = at;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7f) ++plain;
    escaped.append(text, at, plain - at);
    if (plain == text.size()) break;
    const CodePoint point = DecodeCodePoint(text, plain);
    const char32_t value = point.Value;
    // A real U+FFFD takes three bytes in UTF-8, so length 1 tells a byte that could not be
    // decoded.
    if (value == U'\uFFFD' && point.Length == 1) {
      const auto byte = static_cast<unsigned char>(text[point.Offset]);
      escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    } else if (value == U'\n') {
      escaped += "\\n";
    } else if (value == U'\r') {
      escaped += "\\r";
    } else if (value == U'\t') {
      escaped += "\\t";
    } else if (value < 0x20 || (value >= 0x7f && value <= 0x9f)) {
      escaped += {'\\', 'u', '0', '0', kHex[value >> 4], kHex[value & 0xf]};
    } else {
      escaped += text.substr(point.Offset, point.Length);
    }
    at = point.Offset + point.Length;
  }
  return escaped;
}

}  // namespace platform::core
