#pragma once

#include "platform/core/Color.h"
#include "platform/ui/GridLength.h"
#include "platform/ui/LayoutOptions.h"
#include "platform/ui/TextStyle.h"

namespace velkaro {

// Layout values that several pages and views share by role: where a page takes "the same value
// as" another page or view, both read the one constant here.
struct LayoutValues {
  // The option with which the loading page centres its content; the info page, the notes and
  // the confirmation rows centre with it too.
  static constexpr platform::ui::LayoutOptions Centring =
      platform::ui::LayoutOptions::CenterAndExpand();
  // The rows of the field grid and the first rows of the status tile: as high as their text.
  static constexpr platform::ui::GridLength FieldRow = platform::ui::GridLength::Auto();
  // Behind the chart pages' plots and between the keypad's keys.
  static inline const platform::core::Color ChartBackground =
      platform::core::Color::Named("LightGray");
  // The crosshair frame's bars and lines, and where the lines sit in their cell.
  static inline const platform::core::Color CrosshairInk = platform::core::Color::Named("Black");
  static constexpr platform::ui::LayoutOptions CrosshairLine =
      platform::ui::LayoutOptions::Center();

  // Button list page: its list row and its cells' first column share the field grid's column
  // width.
  static constexpr platform::ui::GridLength FieldColumn = platform::ui::GridLength::Star();

  // Feature flag page: the login page's column holds its scroll view and logo too.
  static constexpr platform::ui::LayoutOptions SignInColumn =
      platform::ui::LayoutOptions::CenterAndExpand();

  // The status tile and the field grid: the tile's two columns, the attributes of the grid's
  // header and the tile's title and count, the option of the tile's icon and flag (the chart
  // pages' plots and the feature flag page's grid take it too) and of the tile's text block and the
  // tile in the grid.
  static constexpr platform::ui::GridLength StatusIconColumn = platform::ui::GridLength::Auto();
  static constexpr platform::ui::GridLength StatusTextColumn = platform::ui::GridLength::Star();
  static constexpr platform::ui::FontAttributes FieldTextAttributes =
      platform::ui::FontAttributes::Bold;
  static constexpr platform::ui::LayoutOptions PlotOption =
      platform::ui::LayoutOptions::FillAndExpand();
  static constexpr platform::ui::LayoutOptions StatusBlockOption =
      platform::ui::LayoutOptions::Center();
  static constexpr platform::ui::LineBreakMode NoWrap = platform::ui::LineBreakMode::NoWrap;

  // Entity detail page: its tiles sit as the status tile's title, its row cells as the tile's
  // count.
  static constexpr platform::ui::LayoutOptions StatusTitleOption =
      platform::ui::LayoutOptions::End();
  static constexpr platform::ui::LayoutOptions StatusCountOption =
      platform::ui::LayoutOptions::Start();
};

}  // namespace velkaro
