#pragma once

#include "platform/core/Color.h"
#include "platform/ui/GridLength.h"
#include "platform/ui/LayoutOptions.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Thickness.h"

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

  // Large form page: its four label styles (title, caption, note, footer), its row options (the
  // caption takes the free width, the controls sit at the row's end), its note frames and list.
  static constexpr platform::ui::NamedSize FormTitleSize = platform::ui::NamedSize::Large;
  static constexpr platform::ui::NamedSize FormCaptionSize = platform::ui::NamedSize::Medium;
  static constexpr platform::ui::NamedSize FormNoteSize = platform::ui::NamedSize::Small;
  static constexpr platform::ui::NamedSize FormFooterSize = platform::ui::NamedSize::Micro;
  static constexpr platform::ui::FontAttributes FormTitleAttributes =
      platform::ui::FontAttributes::Bold;
  static constexpr platform::ui::FontAttributes FormNoteAttributes =
      platform::ui::FontAttributes::None;
  static inline const platform::core::Color FormFooterColour = platform::core::Color::Named("Gray");
  static inline const platform::core::Color FormNoteBackground =
      platform::core::Color::FromRgb(234, 225, 123);
  static constexpr platform::ui::LayoutOptions FormCaptionOptions =
      platform::ui::LayoutOptions::FillAndExpand();
  static constexpr platform::ui::LayoutOptions FormControlOptions =
      platform::ui::LayoutOptions::End();
  static constexpr platform::ui::LayoutOptions FormItemVerticalOptions =
      platform::ui::LayoutOptions::Center();

  // Table form page: the captions and parameter names, and the values under or beside them.
  static inline const platform::core::Color TableTitleColour = platform::core::Color::Named("Gray");
  static inline const platform::core::Color TableValueColour =
      platform::core::Color::Named("Black");

  // Cell list pages: the rows' text alignment and the empty-list note's size; the note takes the
  // attributes of the large form page's section titles.
  static constexpr platform::ui::TextAlignment CellRowAlignment =
      platform::ui::TextAlignment::Center;
  static constexpr platform::ui::NamedSize CellListNoteSize = platform::ui::NamedSize::Medium;

  // Flyout menu: the page's padding on iOS (below the status bar) and elsewhere, the rows' two
  // columns, and the options of the account caption and the entries' captions.
  static inline const platform::ui::Thickness MenuPaddingIOS{0, 40, 0, 0};
  static inline const platform::ui::Thickness MenuPadding{0, 10, 0, 0};
  static constexpr platform::ui::GridLength MenuIconColumn = platform::ui::GridLength::Absolute(30);
  static constexpr platform::ui::GridLength MenuTitleColumn = platform::ui::GridLength::Star();
  static constexpr platform::ui::LayoutOptions MenuTextOptions =
      platform::ui::LayoutOptions::Center();

  // Entity search page: the result rows' columns (number, group, name) under their captions.
  static constexpr platform::ui::GridLength ResultColumns[] = {
      platform::ui::GridLength::Absolute(60), platform::ui::GridLength::Star(),
      platform::ui::GridLength::Star(2)};

  // Confirmation pages: the size of the sentence's number and key, and where the button row sits.
  static constexpr platform::ui::NamedSize ConfirmationEmphasisSize =
      platform::ui::NamedSize::Medium;
  static constexpr platform::ui::LayoutOptions ConfirmationButtonsOptions =
      platform::ui::LayoutOptions::Start();
};

}  // namespace velkaro
