#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/TextStyle.h"

namespace platform::ui {

// A piece of a label's text with its own look; a font size below 0 or the default colour takes
// the label's.
struct Span {
  std::string Text;
  double FontSize = -1;
  FontAttributes Attributes = FontAttributes::None;
  core::Color TextColor = core::Color::Default();

  bool operator==(const Span&) const = default;
};

// A label's text made of spans; its plain text is the spans' texts joined.
struct FormattedText {
  std::vector<Span> Spans;

  std::string ToString() const {
    std::string text;
    for (const Span& span : Spans) text += span.Text;
    return text;
  }
  bool operator==(const FormattedText&) const = default;
};

}  // namespace platform::ui
