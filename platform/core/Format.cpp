/*
 * Turns values into text and splices them into composite patterns. The list overloads of Format
 * wrap their arguments in a span and pass them to the span overload, which scans the pattern once
 * from left to right, copying literal bytes and parsing each item in place. An item's argument
 * goes through FormatValue, which chooses the formatter by the value's kind, and the resulting
 * text is padded to the item's width. A bad pattern throws, so no partial text is returned.
 */
#include "platform/core/Format.h"

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Text.h"

namespace platform::core {
namespace {

[[noreturn]] void Malformed() { throw FormatError("Input string was not in a correct format."); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once. Widths are thus measured in code points, not in bytes.
std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string EnumText(const Value& value, std::string_view format) {
  const int64_t number = value.EnumNumber();
  if (format.empty() || format == "G" || format == "g") return value.EnumType()->NameOf(number);
  if (format == "D" || format == "d") return std::to_string(number);
  if (format == "X" || format == "x") {
    // The cast keeps a 32-bit enum at eight digits: -1 gives FFFFFFFF, where the 64-bit number
    // would give sixteen F.
    return value.EnumType()->IsInt32() ? FormatNumber(static_cast<int32_t>(number), "X8")
                                       : FormatNumber(number, "X16");
  }
  throw FormatError("Format specifier was invalid.");
}

}  // namespace

std::string FormatValue(const Value& value, std::string_view format, const Culture& culture) {
  switch (value.Kind()) {
    case ValueKind::Absent:
      return {};
    case ValueKind::Bool:
      return value.As<bool>() ? "True" : "False";
    case ValueKind::Int32:
      return FormatNumber(value.As<int32_t>(), format, culture);
    case ValueKind::Int64:
      return FormatNumber(value.As<int64_t>(), format, culture);
    case ValueKind::Double:
      return FormatNumber(value.As<double>(), format, culture);
    case ValueKind::Text:
      return value.As<std::string>();
    case ValueKind::DateTime:
      return FormatDateTime(value.As<DateTime>(), format, culture);
    case ValueKind::TimeSpan:
      if (!format.empty() && format != "c") throw FormatError("Format specifier was invalid.");
      return value.As<TimeSpan>().ToString();
    case ValueKind::Color:
      return value.As<Color>().ToHex();
    case ValueKind::Enum:
      return EnumText(value, format);
    case ValueKind::Object:
      break;
  }
  return value.ObjectTypeName();
}

std::string Format(std::string_view pattern, std::initializer_list<Value> args) {
  // The span only views the list's array, which outlives this call, so the arguments need no copy.
  return Format(Culture::Current(), pattern, std::span<const Value>(args.begin(), args.size()));
}

std::string Format(const Culture& culture, std::string_view pattern,
                   std::initializer_list<Value> args) {
  return Format(culture, pattern, std::span<const Value>(args.begin(), args.size()));
}

std::string Format(const Culture& culture, std::string_view pattern, std::span<const Value> args) {
  std::string result;
  std::size_t i = 0;
  const std::size_t n = pattern.size();
  while (i < n) {
    const char c = pattern[i];
    // Outside an item a closing brace is valid only when doubled, so "a}" throws.
    if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        result += '}';
        i += 2;
        continue;
      }
      Malformed();
    }
    if (c != '{') {
      result += c;
      ++i;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      result += '{';
      i += 2;
      continue;
    }
    ++i;
    if (i >= n || !IsAsciiDigit(pattern[i])) Malformed();
    std::size_t index = 0;
    while (i < n && IsAsciiDigit(pattern[i])) {
      index = index * 10 + static_cast<std::size_t>(pattern[i] - '0');
      // Checked after every digit, so the index stays far below overflow however many digits
      // follow.
      if (index >= 1'000'000) Malformed();
      ++i;
    }
    while (i < n && pattern[i] == ' ') ++i;
    // Stays 0 when the item names no width, which means no padding.
    long width = 0;
    if (i < n && pattern[i] == ',') {
      ++i;
      while (i < n && pattern[i] == ' ') ++i;
      const bool left = i < n && pattern[i] == '-';
      if (left) ++i;
      if (i >= n || !IsAsciiDigit(pattern[i])) Malformed();
      while (i < n && IsAsciiDigit(pattern[i])) {
        width = width * 10 + (pattern[i] - '0');
        if (width >= 1'000'000) Malformed();
        ++i;
      }
      if (left) width = -width;
      while (i < n && pattern[i] == ' ') ++i;
    }
    std::string_view format;
    if (i < n && pattern[i] == ':') {
      const std::size_t start = ++i;
      while (i < n && pattern[i] != '}') {
        if (pattern[i] == '{') Malformed();
        ++i;
      }
      // The format runs to the first '}', so it cannot hold a brace itself. "{0:}" gives an empty
      // format, the same as "{0}".
      format = pattern.substr(start, i - start);
    }
    if (i >= n || pattern[i] != '}') Malformed();
    ++i;
    // Tested after the item's syntax, so a malformed item is reported as such even when its index
    // is also too large.
    if (index >= args.size())
      throw FormatError("Index (zero based) must be less than the size of the argument list.");

    const std::string text = FormatValue(args[index], format, culture);
    const std::size_t length = CodePointCount(text);
    // Width 5 turns "abc" into two spaces and "abc", width -5 puts the spaces behind it. Longer
    // text is kept whole.
    const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
    if (width > 0 && length < pad) result.append(pad - length, ' ');
    result += text;
    if (width < 0 && length < pad) result.append(pad - length, ' ');
  }
  return result;
}

}  // namespace platform::core
