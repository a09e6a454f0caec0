/*
 * Holds the app's fixed colour values: a blue as the main colour, full white for the others.
 */
#include "shell/AppColors.h"

namespace velkaro {

using platform::core::Color;

Color AppColors::PrimaryColor() { return Color::FromRgb(0x1e, 0x6f, 0xa8); }

Color AppColors::SecondaryColor() { return Color::FromRgb(0xff, 0xff, 0xff); }

Color AppColors::BarTitleColor() { return Color::FromRgb(0xff, 0xff, 0xff); }

}  // namespace velkaro
