/*
 * Checks how Color is read from hex texts and names, built from bytes, written back and altered.
 * Six hex digits mean an opaque colour, eight put the alpha first. FromHex throws on a malformed
 * text where Parse gives an empty result, and Parse takes names as well.
 */
#include "platform/core/Color.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

TEST(ColorTest, HexTextsGiveTheirBytes) {
  struct Case {
    const char* text;
    int a, r, g, b;
  } cases[] = {
      {"#CCE9FF", 255, 204, 233, 255}, {"#ffa500", 255, 255, 165, 0},   {"#000000", 255, 0, 0, 0},
      {"#7F0B24FB", 127, 11, 36, 251}, {"#00FFFFFF", 0, 255, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Color color = Color::FromHex(c.text);
    EXPECT_EQ(color, Color::FromArgb(c.a, c.r, c.g, c.b));
    EXPECT_EQ(color.AlphaByte(), c.a);
    EXPECT_EQ(color.RedByte(), c.r);
    EXPECT_EQ(color.GreenByte(), c.g);
    EXPECT_EQ(color.BlueByte(), c.b);
  }
}

TEST(ColorTest, MalformedHexTextsAreFormatErrors) {
  // Covers a missing #, no digits, digits that are not hex, and lengths of five, seven and nine.
  for (const char* text : {"", "#", "CCE9FF", "#CCE9F", "#CCE9FFF", "#GGGGGG", "#CCE9FF00A"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Color::FromHex(text), FormatError);
    EXPECT_FALSE(Color::Parse(text).has_value());
  }
}

TEST(ColorTest, ByteConstructionAndRoundTripThroughHex) {
  const Color gray = Color::FromRgb(211, 211, 211);
  EXPECT_EQ(gray.AlphaByte(), 255);
  // The alpha is written even when opaque, so the text is longer than "#D3D3D3" but reads back as
  // the same colour.
  EXPECT_EQ(gray.ToHex(), "#FFD3D3D3");
  EXPECT_EQ(Color::FromHex(gray.ToHex()), gray);
  EXPECT_EQ(Color::FromArgb(200, 11, 36, 251).ToHex(), "#C80B24FB");
  // Bytes out of range are clamped. Wrapping would turn 300 into 44 and -5 into 251.
  EXPECT_EQ(Color::FromRgb(300, -5, 128), Color::FromRgb(255, 0, 128));
}

TEST(ColorTest, DefaultDiffersFromEveryRealColour) {
  const Color none = Color::Default();
  EXPECT_TRUE(none.IsDefault());
  EXPECT_TRUE(Color{}.IsDefault());
  // Includes the colour whose four bytes are all zero, so the default cannot be told by its bytes
  // alone.
  for (const Color& real : {Color::FromArgb(0, 0, 0, 0), Color::FromRgb(0, 0, 0),
                            Color::FromRgb(255, 255, 255), Color::Named("Transparent")}) {
    EXPECT_NE(real, none);
    EXPECT_FALSE(real.IsDefault());
  }
  // Scaling and fading must not turn the default into a real colour.
  EXPECT_TRUE(none.ScaleRgb(0.7).IsDefault());
  EXPECT_TRUE(none.MultiplyAlpha(0.5).IsDefault());
}

TEST(ColorTest, ScaleRgbKeepsOpacity) {
  const Color pressed = Color::FromArgb(127, 100, 200, 255).ScaleRgb(0.7);
  EXPECT_EQ(pressed.RedByte(), 70);
  EXPECT_EQ(pressed.GreenByte(), 140);
  // 255 * 0.7 is 178.5, which rounds up.
  EXPECT_EQ(pressed.BlueByte(), 179);
  EXPECT_EQ(pressed.AlphaByte(), 127);
  EXPECT_EQ(Color::FromRgb(200, 200, 200).ScaleRgb(2.0), Color::FromRgb(255, 255, 255));
}

TEST(ColorTest, MultiplyAlphaKeepsRgb) {
  const Color faded = Color::FromRgb(255, 165, 0).MultiplyAlpha(0.5);
  // 255 * 0.5 is 127.5, which rounds up to 128.
  EXPECT_EQ(faded.AlphaByte(), 128);
  EXPECT_EQ(faded.RedByte(), 255);
  EXPECT_EQ(faded.GreenByte(), 165);
}

TEST(ColorTest, NamedColoursIgnoreCaseAndUnknownNamesFail) {
  EXPECT_EQ(Color::Named("Red"), Color::FromRgb(255, 0, 0));
  EXPECT_EQ(Color::Named("lightgray"), Color::FromRgb(211, 211, 211));
  EXPECT_EQ(Color::Named("Transparent").AlphaByte(), 0);
  EXPECT_THROW(Color::Named("Reddish"), KeyNotFoundError);
  EXPECT_EQ(Color::Parse("Orange"), Color::FromRgb(255, 165, 0));
  EXPECT_EQ(Color::Parse("#FFA500"), Color::FromRgb(255, 165, 0));
}

}  // namespace
}  // namespace platform::core
