#pragma once

#include "platform/core/Color.h"
#include "platform/ui/LayoutOptions.h"
#include "platform/ui/TextStyle.h"

namespace velkaro {

// The toolkit values that the pages give by role (colours, font sizes and attributes, text
// alignments); a role that pages share is one constant. Values the views share with pages are
// in pages/views/LayoutValues.h.
struct RoleValues {
  // The loading page's activity indicator; the feature flag page's link text takes it too.
  static inline const platform::core::Color Accent = platform::core::Color::Named("DodgerBlue");
  // The loading page's message under its indicator.
  static constexpr platform::ui::TextAlignment MessageAlignment =
      platform::ui::TextAlignment::Center;

  // The sign-in page's warning line.
  static inline const platform::core::Color Warning =
      platform::core::Color::FromRgba(1.0, 0.0, 0.0, 1.0);

  // Feature flag page: where its table and footer sit in their rows.
  static constexpr platform::ui::LayoutOptions FeatureFooterOptions =
      platform::ui::LayoutOptions::Start();

  // Cell list pages: the rows' text alignment and the empty-list note's size; the note takes the
  // attributes of the large form page's section titles.
  static constexpr platform::ui::TextAlignment CellRowAlignment =
      platform::ui::TextAlignment::Center;
  static constexpr platform::ui::NamedSize CellListNoteSize = platform::ui::NamedSize::Medium;
  static constexpr platform::ui::FontAttributes FormTitleAttributes =
      platform::ui::FontAttributes::Bold;
};

}  // namespace velkaro
