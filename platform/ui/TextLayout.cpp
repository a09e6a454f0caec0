/*
 * Builds the Pango layout that text is measured and drawn with. The runs are joined into one
 * string, with a font attribute over the bytes of each, and then width, wrapping, ellipsis and
 * line limit are set from the mode. The contexts are per thread, so preparing one helps only the
 * thread that calls PrepareTextLayout.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>
#include <string>

namespace platform::ui {
namespace {

// The thread keeps ownership: callers must not unref the context or pass it to another thread.
PangoContext* LayoutContext() {
  // Font maps are per thread in Pango; one context per thread keeps layout lock-free.
  thread_local PangoContextPtr context(
      pango_font_map_create_context(pango_cairo_font_map_get_default()));
  return context.get();
}

FontDescriptionPtr Describe(const Font& font) {
  return DescribeFont(font.PlatformFamily(), font.Size, font.Bold);
}

}  // namespace

void PrepareTextLayout() { static_cast<void>(LayoutContext()); }

PangoLayoutPtr MakeTextLayout(std::span<const TextRun> runs, double maxWidth, LineBreakMode mode,
                              int maxLines) {
  PangoLayoutPtr layout(pango_layout_new(LayoutContext()));
  std::string text;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TextRun& run : runs) {
    PangoAttribute* attribute = pango_attr_font_desc_new(Describe(run.RunFont).get());
    // Pango counts bytes of UTF-8, not characters, and leaves the end out: runs of 3 and 4 bytes
    // cover 0 to 3 and 3 to 7.
    attribute->start_index = static_cast<guint>(text.size());
    text += run.Text;
    attribute->end_index = static_cast<guint>(text.size());
    // The list takes over the attribute, so it is not freed here.
    pango_attr_list_insert(attributes, attribute);
  }
  // Gives a layout without any characters the line height of its first run's font, as attributes
  // over no bytes have no effect.
  if (!runs.empty())
    pango_layout_set_font_description(layout.get(), Describe(runs[0].RunFont).get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout.get(), attributes);
  // The layout holds its own reference, so this one has to be dropped or the list would leak.
  pango_attr_list_unref(attributes);

  const bool bounded = std::isfinite(maxWidth) && maxWidth >= 0;
  // Without a width Pango neither wraps nor shortens, so NoWrap and unbounded text break only at
  // line ends in the text itself.
  if (bounded && mode != LineBreakMode::NoWrap) {
    // Pango takes whole units of 1/1024: a width of 100.5 becomes 102912.
    pango_layout_set_width(layout.get(), static_cast<int>(maxWidth * PANGO_SCALE));
  }
  switch (mode) {
    case LineBreakMode::NoWrap:
      break;
    case LineBreakMode::WordWrap:
      // Breaks between words, and inside a word only when it does not fit on a line by itself.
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
      // Pango heeds the line limit only when an ellipsis mode is set, which the wrapping modes
      // have not done above.
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
    // A negative height counts lines per paragraph: -2 keeps up to two lines of each.
    pango_layout_set_height(layout.get(), -maxLines);
  }
  return layout;
}

}  // namespace platform::ui
