#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// An RGBA colour with components in [0, 1]. The default colour is a distinguished value (every
// component -1) that equals no real colour; elements use it for "no colour of my own".
struct Color {
  double R = -1.0;
  double G = -1.0;
  double B = -1.0;
  double A = -1.0;

  static constexpr Color Default() { return Color{}; }
  // Components are clamped to [0, 1].
  static Color FromRgba(double r, double g, double b, double a = 1.0);
  // Byte components 0-255; values outside are clamped.
  static Color FromRgb(int r, int g, int b);
  static Color FromArgb(int a, int r, int g, int b);
  // "#RRGGBB" or "#AARRGGBB", hex digits in either case. Throws FormatError on any other text.
  static Color FromHex(std::string_view text);
  // A colour of the fixed named-colour table ("Red", "LightGray", "Transparent", ...), the name
  // matched ignoring ASCII case. Throws KeyNotFoundError for an unknown name.
  static Color Named(std::string_view name);
  // A colour text as the toolkit converts it: a hex text or a colour name.
  static std::optional<Color> Parse(std::string_view text);

  constexpr bool IsDefault() const { return R == -1.0 && G == -1.0 && B == -1.0 && A == -1.0; }

  uint8_t RedByte() const;
  uint8_t GreenByte() const;
  uint8_t BlueByte() const;
  uint8_t AlphaByte() const;

  // R, G and B times the factor (clamped to [0, 1]); the alpha is kept. The default stays default.
  Color ScaleRgb(double factor) const;
  // Alpha times the factor (clamped); the default stays default.
  Color MultiplyAlpha(double factor) const;

  // "#AARRGGBB"; the default colour gives "Default".
  std::string ToHex() const;

  constexpr bool operator==(const Color&) const = default;
};

}  // namespace platform::core
