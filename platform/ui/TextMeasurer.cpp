#include "platform/ui/TextMeasurer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its caches until the process ends; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace platform::ui {

namespace {

// Height of the box multi-line bounds are measured in: large enough never to cut text.
constexpr double kLargeHeight = 1e6;

struct ContextDeleter {
  void operator()(PangoContext* context) const { g_object_unref(context); }
};
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDeleter {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

PangoContext* MeasuringContext() {
  // Font maps are per thread in Pango; one context per thread keeps measuring lock-free.
  thread_local std::unique_ptr<PangoContext, ContextDeleter> context(
      pango_font_map_create_context(pango_cairo_font_map_get_default()));
  return context.get();
}

std::unique_ptr<PangoFontDescription, FontDeleter> Describe(const Font& font) {
  std::unique_ptr<PangoFontDescription, FontDeleter> description(pango_font_description_new());
  pango_font_description_set_family(description.get(), font.PlatformFamily().c_str());
  pango_font_description_set_absolute_size(description.get(), font.Size * PANGO_SCALE);
  pango_font_description_set_weight(description.get(),
                                    font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

std::unique_ptr<PangoLayout, LayoutDeleter> MakeLayout(std::span<const TextRun> runs,
                                                       double maxWidth, LineBreakMode mode,
                                                       int maxLines) {
  std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_layout_new(MeasuringContext()));
  std::string text;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextRun& run : runs) {
    PangoAttribute* attribute = pango_attr_font_desc_new(Describe(run.RunFont).get());
    attribute->start_index = static_cast<guint>(text.size());
    text += run.Text;
    attribute->end_index = static_cast<guint>(text.size());
    pango_attr_list_insert(attributes, attribute);
  }
  if (!runs.empty())
    pango_layout_set_font_description(layout.get(), Describe(runs[0].RunFont).get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);

  const bool bounded = std::isfinite(maxWidth) && maxWidth >= 0;
  if (bounded && mode != LineBreakMode::NoWrap) {
    pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
  }
  switch (mode) {
    case LineBreakMode::NoWrap:
      break;
    case LineBreakMode::WordWrap:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      break;
    case LineBreakMode::CharacterWrap:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_CHAR);
      break;
    case LineBreakMode::HeadTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_START);
      break;
    case LineBreakMode::TailTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
      break;
    case LineBreakMode::MiddleTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
      break;
  }
  if (maxLines > 0 && bounded) {
    if (mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap) {
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    pango_layout_set_height(layout.get(), -maxLines);
  }
  return layout;
}

Size Extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return Size{static_cast<double>(std::max(0, logical.width)),
              static_cast<double>(std::max(0, logical.height))};
}

}  // namespace

Size TextMeasurer::Measure(std::span<const TextRun> runs, double maxWidth, LineBreakMode mode,
                           int maxLines) {
  if (runs.empty()) return Size{};
  auto layout = MakeLayout(runs, maxWidth, mode, maxLines);
  Size size = Extent(layout.get());
  if (std::isfinite(maxWidth)) size.Width = std::min(size.Width, std::max(0.0, maxWidth));
  return size;
}

Size TextMeasurer::Measure(std::string_view text, const Font& font, double maxWidth,
                           LineBreakMode mode, int maxLines) {
  const TextRun run{std::string(text), font};
  return Measure(std::span<const TextRun>(&run, 1), maxWidth, mode, maxLines);
}

Rect TextMeasurer::BoundingRect(std::string_view text, const Font& font, double maxWidth) {
  const Size size = Measure(text, font, maxWidth, LineBreakMode::WordWrap);
  return Rect{0, 0, size.Width, std::min(size.Height, kLargeHeight)};
}

Size TextMeasurer::SingleLineSize(std::string_view text, const Font& font) {
  return Measure(text, font, kUnbounded, LineBreakMode::NoWrap);
}

}  // namespace platform::ui
