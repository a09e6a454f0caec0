#pragma once

#include "platform/core/Color.h"

namespace velkaro {

// The named colours of the charts; each entry is one colour wherever it is used.
class ChartPalette {
 public:
  // The six categories, in the hues the level charts draw them in: blue, green, yellow,
  // orange, red, then Dark for the sixth.
  static platform::core::Color Category1();
  static platform::core::Color Category2();
  static platform::core::Color Category3();
  static platform::core::Color Category4();
  static platform::core::Color Category5();
  static platform::core::Color Dark();
  static platform::core::Color Light();
  static platform::core::Color MarkerDefault();
  static platform::core::Color PlotArea();
  static platform::core::Color ZeroLine();
  static platform::core::Color OverlayColor();
  static platform::core::Color LowerBand();
  static platform::core::Color TrendSecond();

  // The colour at that alpha (0-255).
  static platform::core::Color WithAlpha(platform::core::Color color, int alpha);
};

}  // namespace velkaro
