/*
 * Holds one default colour or size for each part of the window, so a default-built theme is
 * complete and a caller overrides only what should differ. ScreenRenderer takes its theme by value
 * and hands it out as const.
 */
#pragma once

#include "platform/core/Color.h"

namespace platform::render {

// The platform's own look of the window: what elements and native views leave unset is drawn
// with these.
struct ScreenTheme {
  core::Color WindowBackground = core::Color::FromRgb(255, 255, 255);
  core::Color Text = core::Color::FromRgb(0, 0, 0);
  core::Color SecondaryText = core::Color::FromRgb(142, 142, 147);
  core::Color Tint = core::Color::FromRgb(0, 122, 255);
  core::Color Destructive = core::Color::FromRgb(255, 59, 48);
  core::Color BarBackground = core::Color::FromRgb(247, 247, 247);
  core::Color Separator = core::Color::FromRgb(200, 199, 204);
  core::Color FieldBorder = core::Color::FromRgb(204, 204, 204);
  core::Color FieldFill = core::Color::FromRgb(229, 229, 234);
  core::Color SwitchOn = core::Color::FromRgb(52, 199, 89);
  core::Color SwitchOff = core::Color::FromRgb(229, 229, 234);
  core::Color Knob = core::Color::FromRgb(255, 255, 255);
  core::Color Spinner = core::Color::FromRgb(142, 142, 147);
  // The first number is the alpha out of 255, so 102 lays black at 40 percent over what is
  // beneath.
  core::Color Dim = core::Color::FromArgb(102, 0, 0, 0);
  core::Color DialogBackground = core::Color::FromRgb(242, 242, 242);
  // Alpha 217 of 255 is about 85 percent, so a little of the window shows through.
  core::Color OverlayBackground = core::Color::FromArgb(217, 40, 40, 40);
  core::Color OverlayText = core::Color::FromRgb(255, 255, 255);
  // Alpha 64 of 255 gives black at about 25 percent.
  core::Color Shadow = core::Color::FromArgb(64, 0, 0, 0);

  double BodySize = 14;
  double BarTitleSize = 17;
  double TabTitleSize = 10;
  double DialogWidth = 270;
  double SheetRowHeight = 57;
  double Padding = 16;
};

}  // namespace platform::render
