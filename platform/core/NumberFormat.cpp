/*
 * Formats integers and doubles by way of a string of decimal digits, so that rounding, scaling and
 * grouping work on digits and not on binary fractions. Each FormatNumber looks for a hexadecimal
 * specifier, which integers answer from their bits, and otherwise turns the value into a Decimal.
 * FormatDecimal then chooses the default form, a standard specifier or a custom pattern. A custom
 * pattern is walked twice: once to measure its placeholders, then again to write the text. The
 * culture supplies signs, separators and symbols.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

// value = 0.digits × 10^intDigits; no leading or trailing zeros in digits; zero has no digits.
struct Decimal {
  // Also set for -0.0. SignText ignores it on a zero, while DefaultText shows it.
  bool negative = false;
  std::string digits;
  // Places the point relative to the first digit: 1234.5 is "12345" with 4, and 0.0012 is "12"
  // with -2.
  int intDigits = 0;

  bool IsZero() const { return digits.empty(); }

  // Restores the invariant after digits were set or cut. Trailing zeros go without changing the
  // value, but each leading zero removed moves the point: "0012" with 0 becomes "12" with -2.
  void Normalize() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    intDigits -= static_cast<int>(lead);
    if (digits.empty()) intDigits = 0;
  }

  void Scale(int powerOfTen) {
    // Moves only the point, so no digit is lost. Zero keeps its exponent of 0.
    if (!IsZero()) intDigits += powerOfTen;
  }

  // Keeps `fractionDigits` digits after the point, rounding half away from zero.
  void Round(int fractionDigits) {
    // The count of leading digits that survive: 12.345 to two decimals keeps 2 + 2 = 4 of its 5
    // digits.
    const long keep = static_cast<long>(intDigits) + fractionDigits;
    if (keep >= static_cast<long>(digits.size())) return;
    // The value is below a tenth of the last place kept, so it cannot round up: 0.004 to one
    // decimal has keep -1. A keep of 0 still can, as 0.05 becomes 0.1.
    if (keep < 0) {
      digits.clear();
      intDigits = 0;
      return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // Every kept digit was a 9, or none was kept, so the carry makes a new first digit: 9.99 to
      // one decimal goes from "99" to "100" with the point one place further right, which is 10.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++intDigits;
      } else {
        ++digits[i - 1];
      }
    }
    Normalize();
  }

  // Empty for a value below one, so callers that want a "0" add it themselves. Digits that end
  // before the point are filled up: "15" with 4 gives "1500".
  std::string IntegerPart() const {
    if (intDigits <= 0) return {};
    std::string result = digits.substr(0, static_cast<std::size_t>(intDigits));
    result.resize(static_cast<std::size_t>(intDigits), '0');
    return result;
  }

  std::string FractionPart() const {
    if (IsZero()) return {};
    if (intDigits >= 0) {
      return static_cast<std::size_t>(intDigits) >= digits.size()
                 ? std::string()
                 : digits.substr(static_cast<std::size_t>(intDigits));
    }
    // A negative intDigits counts the zeros between the point and the first digit: "12" with -2
    // gives "0012".
    return std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
  }
};

Decimal FromInteger(int64_t value) {
  Decimal result;
  result.negative = value < 0;
  // Negated as unsigned because the least int64_t has no positive counterpart, and negating it as
  // signed would overflow.
  const uint64_t magnitude =
      result.negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  result.digits = std::to_string(magnitude);
  result.intDigits = static_cast<int>(result.digits.size());
  result.Normalize();
  return result;
}

// Takes the shortest digits that read back to the same double, so 0.1 becomes the single digit 1.
// The value must be finite, since the text of an infinity or a NaN has no exponent to find.
Decimal FromDouble(double value) {
  Decimal result;
  result.negative = std::signbit(value);
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific)
          .ptr;
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const auto e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') result.digits += c;
  }
  int exponent = 0;
  // from_chars reads a minus but no leading plus, so the plus is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent);
  // Scientific text has one digit before the point, while Decimal has none: 1.25e+03 becomes "125"
  // with 4.
  result.intDigits = exponent + 1;
  result.Normalize();
  return result;
}

// Must see the number after rounding, so that -0.04 to one decimal gives "0.0" without a sign.
std::string SignText(const Decimal& d, const Culture& culture) {
  return d.negative && !d.IsZero() ? culture.NegativeSign() : std::string();
}

std::string Grouped(const std::string& integer, const Culture& culture) {
  std::string result;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    // A separator goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5.
    if (i > 0 && (integer.size() - i) % 3 == 0) result += culture.GroupSeparator();
    result += integer[i];
  }
  return result;
}

std::string FixedText(Decimal d, int decimals, bool group, const Culture& culture) {
  d.Round(decimals);
  std::string integer = d.IntegerPart();
  if (integer.empty()) integer = "0";
  std::string result = SignText(d, culture) + (group ? Grouped(integer, culture) : integer);
  if (decimals > 0) {
    std::string fraction = d.FractionPart();
    // Normalize has stripped the trailing zeros, so they are put back here: 1.5 to three decimals
    // goes from "5" to "500". Rounding came first, so nothing is cut.
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    result += culture.DecimalSeparator() + fraction;
  }
  return result;
}

// Keeps the sign of a negative zero, so that the text reads back to the same value.
std::string DefaultText(const Decimal& d, const Culture& culture) {
  if (d.IsZero()) return d.negative ? culture.NegativeSign() + "0" : "0";
  // 0.00001 has intDigits -4 and is still written out, while 0.000001 has -5 and becomes "1E-06".
  // At the top, 15 integer digits are written out and 1E+15, with 16, is not.
  if (d.intDigits >= -4 && d.intDigits <= 15) {
    std::string integer = d.IntegerPart();
    if (integer.empty()) integer = "0";
    const std::string fraction = d.FractionPart();
    return SignText(d, culture) + integer +
           (fraction.empty() ? std::string() : culture.DecimalSeparator() + fraction);
  }
  const int exponent = d.intDigits - 1;
  std::string result = SignText(d, culture) + d.digits.substr(0, 1);
  if (d.digits.size() > 1) result += culture.DecimalSeparator() + d.digits.substr(1);
  const std::string power = std::to_string(std::abs(exponent));
  result += exponent < 0 ? "E-" : "E+";
  result += (power.size() < 2 ? "0" : "") + power;
  return result;
}

// A missing precision differs from 0: "N" takes the culture's number of decimals, "N0" shows none.
struct Standard {
  char letter;
  std::optional<int> precision;
};

std::optional<Standard> ParseStandard(std::string_view format) {
  // A standard specifier is one letter and at most two digits, so the precision is at most 99.
  // Anything else, such as "0.00" or "N100", is left to be read as a custom pattern.
  if (format.empty() || format.size() > 3) return std::nullopt;
  const char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return std::nullopt;
  Standard result{letter, std::nullopt};
  if (format.size() > 1) {
    int precision = 0;
    for (char c : format.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      precision = precision * 10 + (c - '0');
    }
    result.precision = precision;
  }
  return result;
}

[[noreturn]] void InvalidSpecifier() { throw FormatError("Format specifier was invalid."); }

// Splits a custom pattern into its sections at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A backslash inside quotes is plain text here as it is in Walk; both must agree on where a
    // literal ends.
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      // Only the first two semicolons split, so a third stays in the last section and is written
      // as text.
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  // Added even when empty, so there is at least one section, which CustomText relies on.
  sections.push_back(format.substr(start));
  return sections;
}

// What a section asks for as a whole. Scaling and rounding depend on placeholders further right,
// so this must be known before the first digit is written.
struct SectionShape {
  int intPlaceholders = 0;
  int minIntDigits = 0;
  int fractionPlaceholders = 0;
  int minFractionDigits = 0;
  bool hasPoint = false;
  bool grouping = false;
  int scaleCommas = 0;
  int percents = 0;
};

// Visits the section's characters with quotes and escapes resolved: `literal` gets literal text,
// `symbol` the pattern characters 0 # . , %.
template <class Literal, class Symbol>
void Walk(std::string_view section, Literal&& literal, Symbol&& symbol) {
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '\\') {
      // The escaped character is taken as text whatever it is; a backslash at the very end yields
      // nothing.
      if (i + 1 < section.size()) literal(section.substr(++i, 1));
    } else if (c == '\'' || c == '"') {
      const auto close = section.find(c, i + 1);
      // An unclosed quote runs to the end of the section.
      const auto end = close == std::string_view::npos ? section.size() : close;
      literal(section.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
      symbol(c);
    } else {
      literal(section.substr(i, 1));
    }
  }
}

SectionShape Shape(std::string_view section) {
  SectionShape shape;
  int pendingCommas = 0;
  int firstZero = -1;
  Walk(
      section, [](std::string_view) {},
      [&](char c) {
        if (c == '%') {
          ++shape.percents;
        } else if (c == '.') {
          if (!shape.hasPoint) {
            shape.hasPoint = true;
            shape.scaleCommas = pendingCommas;
            pendingCommas = 0;
          }
        } else if (c == ',') {
          // What a comma means depends on what follows, so it waits. Another integer placeholder
          // makes it grouping, as in "#,##0"; the point or the end makes it a division by 1000, so
          // "0,," shows millions.
          if (!shape.hasPoint && shape.intPlaceholders > 0) ++pendingCommas;
        } else if (shape.hasPoint) {
          ++shape.fractionPlaceholders;
          // The last '0' sets the minimum, counting the '#' before it: ".0#0#" needs three
          // decimals.
          if (c == '0') shape.minFractionDigits = shape.fractionPlaceholders;
        } else {
          if (pendingCommas > 0) shape.grouping = true;
          pendingCommas = 0;
          if (c == '0' && firstZero < 0) firstZero = shape.intPlaceholders;
          ++shape.intPlaceholders;
        }
      });
  if (!shape.hasPoint) shape.scaleCommas = pendingCommas;
  // From the first '0' on, each integer placeholder demands a digit, so "#0#" needs two.
  if (firstZero >= 0) shape.minIntDigits = shape.intPlaceholders - firstZero;
  return shape;
}

std::string CustomText(Decimal d, std::string_view format, const Culture& culture) {
  const auto sections = Sections(format);
  std::string_view section = sections[0];
  bool signed_ = true;
  // The section is chosen by the value before scaling and rounding. An empty section falls back to
  // the first.
  if (d.IsZero() && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  } else if (d.negative && !d.IsZero() && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    // The negative section brings its own marking: -5 under "0;(0)" gives "(5)".
    signed_ = false;
  }
  const SectionShape shape = Shape(section);
  // A percent sign moves the point two places right and a scaling comma three left. This precedes
  // rounding so that the digits shown are the ones rounded: 0.125 under "0.0%" gives 12.5%.
  d.Scale(2 * shape.percents - 3 * shape.scaleCommas);
  d.Round(shape.fractionPlaceholders);

  std::string integer = d.IntegerPart();
  if (static_cast<int>(integer.size()) < shape.minIntDigits) {
    integer.insert(0, static_cast<std::size_t>(shape.minIntDigits) - integer.size(), '0');
  }
  std::string fraction = d.FractionPart();
  fraction.resize(static_cast<std::size_t>(shape.fractionPlaceholders), '0');
  // Zeros at the end are dropped down to the last '0' placeholder: 1.5 under "0.0##" goes from
  // "500" to "5".
  while (static_cast<int>(fraction.size()) > shape.minFractionDigits && fraction.back() == '0') {
    fraction.pop_back();
  }

  // The sign precedes the whole section, literals included: -5 under "$0" gives "-$5".
  std::string result = signed_ ? SignText(d, culture) : std::string();
  const int intCount = static_cast<int>(integer.size());
  auto emitDigit = [&](int position) {  // position counted from the right, 0-based
    result += integer[static_cast<std::size_t>(intCount - 1 - position)];
    if (shape.grouping && position > 0 && position % 3 == 0) result += culture.GroupSeparator();
  };
  // Writes the digits that have no placeholder of their own. For 1234 under "#0" the first
  // placeholder writes 1 and 2 this way, then its own 3.
  auto emitLeading = [&] {
    for (int p = intCount - 1; p >= shape.intPlaceholders; --p) emitDigit(p);
  };
  int intIndex = 0;
  int fractionIndex = 0;
  bool pointSeen = false;
  Walk(
      section, [&](std::string_view text) { result += text; },
      [&](char c) {
        if (c == ',') return;  // grouping and scaling are part of the shape already
        if (c == '%') {
          result += culture.PercentSymbol();
        } else if (c == '.') {
          if (pointSeen) return;
          pointSeen = true;
          // Without integer placeholders nothing else would write the integer digits: 12.5 under
          // ".00" gives "12.50".
          if (shape.intPlaceholders == 0) emitLeading();
          // No separator when no decimals remain, so 5 under "0.##" gives "5".
          if (!fraction.empty()) result += culture.DecimalSeparator();
        } else if (pointSeen) {
          if (fractionIndex < static_cast<int>(fraction.size())) {
            result += fraction[static_cast<std::size_t>(fractionIndex)];
          }
          ++fractionIndex;
        } else {
          if (intIndex == 0) emitLeading();
          const int position = shape.intPlaceholders - 1 - intIndex;
          // A placeholder left of the number's first digit writes nothing; zeros demanded by '0'
          // are already in the integer text.
          if (position < intCount) emitDigit(position);
          ++intIndex;
        }
      });
  return result;
}

std::string FormatDecimal(const Decimal& d, std::string_view format, const Culture& culture,
                          bool integral) {
  const auto standard = ParseStandard(format);
  const bool isDefault =
      format.empty() ||
      (standard && (standard->letter == 'G' || standard->letter == 'g') && !standard->precision);
  // Integers take the fixed form so that large ones are written out in full, where DefaultText
  // would turn to an exponent.
  if (isDefault) return integral ? FixedText(d, 0, false, culture) : DefaultText(d, culture);
  if (!standard) return CustomText(d, format, culture);
  const int decimals = standard->precision.value_or(culture.NumberDecimalDigits());
  switch (standard->letter) {
    case 'N':
    case 'n':
      return FixedText(d, decimals, true, culture);
    case 'F':
    case 'f':
      return FixedText(d, decimals, false, culture);
    case 'D':
    case 'd':
      if (!integral) InvalidSpecifier();
      {
        std::string digits = d.IntegerPart();
        if (digits.empty()) digits = "0";
        // The width counts digits only, so -5 under "D3" gives "-005".
        const auto width = static_cast<std::size_t>(standard->precision.value_or(0));
        if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
        return SignText(d, culture) + digits;
      }
    default:
      InvalidSpecifier();
  }
}

std::string Hex(uint64_t bits, const Standard& standard) {
  static constexpr char upper[] = "0123456789ABCDEF";
  static constexpr char lower[] = "0123456789abcdef";
  const char* alphabet = standard.letter == 'X' ? upper : lower;
  std::string result;
  // Runs at least once, so zero gives one digit.
  do {
    result.insert(result.begin(), alphabet[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  const auto width = static_cast<std::size_t>(standard.precision.value_or(0));
  if (result.size() < width) result.insert(0, width - result.size(), '0');
  return result;
}

std::optional<Standard> HexSpecifier(std::string_view format) {
  auto standard = ParseStandard(format);
  if (standard && (standard->letter == 'X' || standard->letter == 'x')) return standard;
  return std::nullopt;
}

}  // namespace

std::string FormatNumber(int32_t value, std::string_view format, const Culture& culture) {
  // Cast at the value's own width first, so -1 gives eight F; sign extension to 64 bits would give
  // sixteen.
  if (const auto hex = HexSpecifier(format)) return Hex(static_cast<uint32_t>(value), *hex);
  return FormatDecimal(FromInteger(value), format, culture, true);
}

std::string FormatNumber(int64_t value, std::string_view format, const Culture& culture) {
  if (const auto hex = HexSpecifier(format)) return Hex(static_cast<uint64_t>(value), *hex);
  return FormatDecimal(FromInteger(value), format, culture, true);
}

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
  // NaN and infinities are answered before the format is looked at, so they give their symbols
  // under any specifier, and FromDouble gets only finite values.
  if (std::isnan(value)) return culture.NaNSymbol();
  if (std::isinf(value)) {
    return value > 0 ? culture.PositiveInfinitySymbol() : culture.NegativeInfinitySymbol();
  }
  if (HexSpecifier(format)) InvalidSpecifier();
  return FormatDecimal(FromDouble(value), format, culture, false);
}

}  // namespace platform::core
