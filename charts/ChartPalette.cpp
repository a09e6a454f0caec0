/*
 * Defines the charts' fixed colours as opaque RGB values, each built anew on call, and a helper
 * that makes a translucent copy of a colour. The overlay and the legend background get their
 * transparency through that helper.
 */
#include "charts/ChartPalette.h"

namespace velkaro {

using platform::core::Color;

Color ChartPalette::Category1() { return Color::FromRgb(31, 78, 214); }
Color ChartPalette::Category2() { return Color::FromRgb(46, 160, 67); }
Color ChartPalette::Category3() { return Color::FromRgb(242, 201, 46); }
Color ChartPalette::Category4() { return Color::FromRgb(240, 132, 36); }
Color ChartPalette::Category5() { return Color::FromRgb(214, 39, 40); }
Color ChartPalette::Dark() { return Color::FromRgb(34, 34, 34); }
Color ChartPalette::Light() { return Color::FromRgb(245, 245, 245); }
Color ChartPalette::MarkerDefault() { return Color::FromRgb(140, 86, 75); }
Color ChartPalette::PlotArea() { return Color::FromRgb(250, 247, 234); }
Color ChartPalette::ZeroLine() { return Color::FromRgb(148, 103, 189); }
Color ChartPalette::OverlayColor() { return Color::FromRgb(200, 200, 200); }
Color ChartPalette::LowerBand() { return Color::FromRgb(255, 187, 120); }
Color ChartPalette::TrendSecond() { return Color::FromRgb(23, 190, 207); }

Color ChartPalette::WithAlpha(Color color, int alpha) {
  return Color::FromRgba(color.R, color.G, color.B, alpha / 255.0);
}

}  // namespace velkaro
