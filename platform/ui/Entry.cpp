/*
 * Defines the password flag and masks text for display.
 */
#include "platform/ui/Entry.h"

namespace platform::ui {

const BindableProperty Entry::IsPasswordProperty =
    BindableProperty::Create<bool, Entry>("IsPassword", false);

std::string Entry::Masked(std::string_view text) {
  std::string masked;
  for (const char c : text) {
    // UTF-8 continuation bytes (10xxxxxx) add nothing, so "é", two bytes long, gives one dot.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) masked += "\u2022";
  }
  return masked;
}

}  // namespace platform::ui
