/*
 * Measures text by building the same layout it is drawn with and reading its extents. The other
 * methods end up in the Measure that takes runs, so clipping to the width and the answer for no
 * runs are settled there.
 */
#include "platform/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/AddressSanitizer.h"
#include "platform/ui/TextLayout.h"

#if defined(VELKARO_ADDRESS_SANITIZER)
// Fontconfig keeps its caches until the process ends; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace platform::ui {

namespace {

// Height of the box multi-line bounds are measured in: large enough never to cut text.
constexpr double kLargeHeight = 1e6;

// Takes the logical box, not the inked one, so that spaces and the full line height count; the
// result is in whole pixels.
Size Extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return Size{static_cast<double>(std::max(0, logical.width)),
              static_cast<double>(std::max(0, logical.height))};
}

}  // namespace

Size TextMeasurer::Measure(std::span<const TextRun> runs, double maxWidth, LineBreakMode mode,
                           int maxLines) {
  // No runs give a zero size, unlike one run with empty text, which still has the height of a
  // line.
  if (runs.empty()) return Size{};
  const PangoLayoutPtr layout = MakeTextLayout(runs, maxWidth, mode, maxLines);
  Size size = Extent(layout.get());
  // An unwrapped line, or one character wider than the limit, can exceed the width; the size
  // reported does not. A negative limit gives 0.
  if (std::isfinite(maxWidth)) size.Width = std::min(size.Width, std::max(0.0, maxWidth));
  return size;
}

Size TextMeasurer::Measure(std::string_view text, const Font& font, double maxWidth,
                           LineBreakMode mode, int maxLines) {
  const TextRun run{std::string(text), font};
  // The span points at the local run, which lives until the call returns.
  return Measure(std::span<const TextRun>(&run, 1), maxWidth, mode, maxLines);
}

Rect TextMeasurer::BoundingRect(std::string_view text, const Font& font, double maxWidth) {
  const Size size = Measure(text, font, maxWidth, LineBreakMode::WordWrap);
  // Only the reported height is capped; the text is laid out without a line limit.
  return Rect{0, 0, size.Width, std::min(size.Height, kLargeHeight)};
}

Size TextMeasurer::SingleLineSize(std::string_view text, const Font& font) {
  return Measure(text, font, kUnbounded, LineBreakMode::NoWrap);
}

}  // namespace platform::ui
