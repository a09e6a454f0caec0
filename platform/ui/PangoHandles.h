#pragma once

#include <pango/pangocairo.h>

#include <memory>
#include <string>

namespace platform::ui {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};

using PangoContextPtr = std::unique_ptr<PangoContext, GObjectUnref>;
using PangoLayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// A font of the family at an absolute size in pixels, bold or of normal weight.
FontDescriptionPtr DescribeFont(const std::string& family, double size, bool bold);

}  // namespace platform::ui
