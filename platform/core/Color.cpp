/*
 * Builds colours from numbers, hex texts and names, and turns them back into bytes and hex text.
 * The numeric factories clamp their input, and the hex and name lookups end in them. ParseHex and
 * FindNamed report a miss as an empty optional, which FromHex and Named turn into exceptions and
 * Parse hands on. The default colour lies outside the clamped range, so the scaling methods and
 * ToHex test for it before they compute anything.
 */
#include "platform/core/Color.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Error.h"
#include "platform/core/Text.h"

namespace platform::core {
namespace {

// NaN is tested first because std::clamp would hand it back unchanged, and ToByte would then round
// it to an unspecified integer.
double Clamp01(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

double FromByte(int value) { return std::clamp(value, 0, 255) / 255.0; }

// Rounding to the nearest value brings a byte from FromByte back unchanged: 128 / 255 is about
// 0.50196, and times 255 it rounds to 128. A component of -1 gives 0.
uint8_t ToByte(double value) { return static_cast<uint8_t>(std::lround(Clamp01(value) * 255.0)); }

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<Color> ParseHex(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  // Both lengths are even, so the loop can read text[i + 1] without a check of its own.
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // The order is alpha, red, green, blue; alpha starts at 255 so that six digits give an opaque
  // colour.
  std::array<int, 4> bytes{255, 0, 0, 0};
  // Six digits start at index 1, past alpha: in "#FF8000" the pair at i = 2 goes to bytes[1 + 1],
  // so green is 0x80 = 128.
  const size_t first = text.size() == 8 ? 0 : 1;
  for (size_t i = 0; i < text.size(); i += 2) {
    const auto high = HexDigit(text[i]);
    const auto low = HexDigit(text[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes[first + i / 2] = *high * 16 + *low;
  }
  return Color::FromArgb(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Argb holds alpha in its top byte, then red, green and blue.
struct NamedColor {
  std::string_view Name;
  uint32_t Argb;
};

// The one table of named colours, shared by the toolkit and the charts.
constexpr NamedColor NamedColors[] = {
    {"AliceBlue", 0xFFF0F8FF},    {"AntiqueWhite", 0xFFFAEBD7},   {"Aqua", 0xFF00FFFF},
    {"Beige", 0xFFF5F5DC},        {"Black", 0xFF000000},          {"Blue", 0xFF0000FF},
    {"BlueViolet", 0xFF8A2BE2},   {"Brown", 0xFFA52A2A},          {"CadetBlue", 0xFF5F9EA0},
    {"Chocolate", 0xFFD2691E},    {"Coral", 0xFFFF7F50},          {"CornflowerBlue", 0xFF6495ED},
    {"Crimson", 0xFFDC143C},      {"Cyan", 0xFF00FFFF},           {"DarkBlue", 0xFF00008B},
    {"DarkCyan", 0xFF008B8B},     {"DarkGray", 0xFFA9A9A9},       {"DarkGreen", 0xFF006400},
    {"DarkOrange", 0xFFFF8C00},   {"DarkRed", 0xFF8B0000},        {"DarkSlateGray", 0xFF2F4F4F},
    {"DeepSkyBlue", 0xFF00BFFF},  {"DimGray", 0xFF696969},        {"DodgerBlue", 0xFF1E90FF},
    {"Firebrick", 0xFFB22222},    {"ForestGreen", 0xFF228B22},    {"Fuchsia", 0xFFFF00FF},
    {"Gainsboro", 0xFFDCDCDC},    {"Gold", 0xFFFFD700},           {"Gray", 0xFF808080},
    {"Green", 0xFF008000},        {"GreenYellow", 0xFFADFF2F},    {"HotPink", 0xFFFF69B4},
    {"IndianRed", 0xFFCD5C5C},    {"Indigo", 0xFF4B0082},         {"Ivory", 0xFFFFFFF0},
    {"Khaki", 0xFFF0E68C},        {"Lavender", 0xFFE6E6FA},       {"LightBlue", 0xFFADD8E6},
    {"LightCoral", 0xFFF08080},   {"LightCyan", 0xFFE0FFFF},      {"LightGray", 0xFFD3D3D3},
    {"LightGreen", 0xFF90EE90},   {"LightPink", 0xFFFFB6C1},      {"LightSalmon", 0xFFFFA07A},
    {"LightSkyBlue", 0xFF87CEFA}, {"LightSlateGray", 0xFF778899}, {"LightSteelBlue", 0xFFB0C4DE},
    {"LightYellow", 0xFFFFFFE0},  {"Lime", 0xFF00FF00},           {"LimeGreen", 0xFF32CD32},
    {"Magenta", 0xFFFF00FF},      {"Maroon", 0xFF800000},         {"MediumBlue", 0xFF0000CD},
    {"MidnightBlue", 0xFF191970}, {"MintCream", 0xFFF5FFFA},      {"Navy", 0xFF000080},
    {"Olive", 0xFF808000},        {"Orange", 0xFFFFA500},         {"OrangeRed", 0xFFFF4500},
    {"Orchid", 0xFFDA70D6},       {"PaleGreen", 0xFF98FB98},      {"Pink", 0xFFFFC0CB},
    {"Plum", 0xFFDDA0DD},         {"Purple", 0xFF800080},         {"Red", 0xFFFF0000},
    {"RoyalBlue", 0xFF4169E1},    {"Salmon", 0xFFFA8072},         {"SeaGreen", 0xFF2E8B57},
    {"Silver", 0xFFC0C0C0},       {"SkyBlue", 0xFF87CEEB},        {"SlateBlue", 0xFF6A5ACD},
    {"SlateGray", 0xFF708090},    {"Snow", 0xFFFFFAFA},           {"SteelBlue", 0xFF4682B4},
    {"Tan", 0xFFD2B48C},          {"Teal", 0xFF008080},           {"Tomato", 0xFFFF6347},
    {"Transparent", 0x00FFFFFF},  {"Turquoise", 0xFF40E0D0},      {"Violet", 0xFFEE82EE},
    {"Wheat", 0xFFF5DEB3},        {"White", 0xFFFFFFFF},          {"WhiteSmoke", 0xFFF5F5F5},
    {"Yellow", 0xFFFFFF00},       {"YellowGreen", 0xFF9ACD32},
};

std::optional<Color> FindNamed(std::string_view name) {
  for (const NamedColor& entry : NamedColors) {
    if (EqualsAsciiIgnoreCase(entry.Name, name)) {
      const uint32_t argb = entry.Argb;
      // For LightBlue, 0xFFADD8E6, the shifts give alpha 255, red 173, green 216 and blue 230.
      // Alpha needs no mask, as the unsigned shift leaves only its eight bits.
      return Color::FromArgb(int(argb >> 24), int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF),
                             int(argb & 0xFF));
    }
  }
  return std::nullopt;
}

}  // namespace

Color Color::FromRgba(double r, double g, double b, double a) {
  return Color{Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a)};
}

Color Color::FromRgb(int r, int g, int b) { return FromArgb(255, r, g, b); }

Color Color::FromArgb(int a, int r, int g, int b) {
  return Color{FromByte(r), FromByte(g), FromByte(b), FromByte(a)};
}

Color Color::FromHex(std::string_view text) {
  if (auto color = ParseHex(text)) return *color;
  throw FormatError(
      fmt::format("'{}' is not a colour text of the form #RRGGBB or #AARRGGBB.", text));
}

Color Color::Named(std::string_view name) {
  if (auto color = FindNamed(name)) return *color;
  throw KeyNotFoundError(fmt::format("No colour is named '{}'.", name));
}

std::optional<Color> Color::Parse(std::string_view text) {
  if (auto color = ParseHex(text)) return color;
  // A text with '#' but bad digits also ends here and finds nothing, as no name in the table
  // starts with '#'.
  return FindNamed(text);
}

uint8_t Color::RedByte() const { return ToByte(R); }
uint8_t Color::GreenByte() const { return ToByte(G); }
uint8_t Color::BlueByte() const { return ToByte(B); }
uint8_t Color::AlphaByte() const { return ToByte(A); }

Color Color::ScaleRgb(double factor) const {
  // The clamp below cannot yield -1, so without this test the default would turn into a value that
  // IsDefault no longer recognizes.
  if (IsDefault()) return *this;
  // Each component is clamped by itself, so a factor above 1 can change the hue: 0.8, 0.4, 0.2
  // times 2 becomes 1, 0.8, 0.4.
  return Color{Clamp01(R * factor), Clamp01(G * factor), Clamp01(B * factor), A};
}

Color Color::MultiplyAlpha(double factor) const {
  if (IsDefault()) return *this;
  return Color{R, G, B, Clamp01(A * factor)};
}

std::string Color::ToHex() const {
  if (IsDefault()) return "Default";
  // Alpha comes first, as ParseHex expects of eight digits, so this text parses back to the same
  // bytes. The word "Default" is no colour name and does not parse back.
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", AlphaByte(), RedByte(), GreenByte(), BlueByte());
}

}  // namespace platform::core
