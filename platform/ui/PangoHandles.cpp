/*
 * Builds a Pango font description owned by a smart pointer, which frees it.
 */
#include "platform/ui/PangoHandles.h"

namespace platform::ui {

FontDescriptionPtr DescribeFont(const std::string& family, double size, bool bold) {
  FontDescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), family.c_str());
  // Pango takes sizes in units of 1/PANGO_SCALE: 12 pixels become 12 * 1024 = 12288.
  pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
  pango_font_description_set_weight(description.get(),
                                    bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return description;
}

}  // namespace platform::ui
