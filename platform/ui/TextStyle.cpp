/*
 * Gives each named font size its number, from 10 for Micro to 24 for Title.
 */
#include "platform/ui/TextStyle.h"

namespace platform::ui {

double NamedFontSize(NamedSize size) {
  switch (size) {
    case NamedSize::Micro:
      return 10;
    case NamedSize::Small:
      return 12;
    case NamedSize::Medium:
      return 16;
    case NamedSize::Large:
      return 20;
    case NamedSize::Title:
      return 24;
    case NamedSize::Default:
      break;
  }
  // Reached by Default and by a number cast to the enum that matches no name.
  return 14;
}

}  // namespace platform::ui
