#pragma once

#include <string>

#include "platform/ui/Font.h"

namespace platform::ui {

// A piece of text in one font, as a label's spans are laid out.
struct TextRun {
  std::string Text;
  Font RunFont;
};

}  // namespace platform::ui
