/*
 * Looks up layout options, text alignments, font sizes and colours by name, giving an empty result
 * for an unknown name so that callers need not catch an exception.
 */
#include "platform/ui/NamedValues.h"

#include <array>
#include <utility>

#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/core/Text.h"

namespace platform::ui {

std::optional<LayoutOptions> LayoutOptionsNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, LayoutOptions>, 8> kOptions{{
      {"Start", LayoutOptions::Start()},
      {"Center", LayoutOptions::Center()},
      {"End", LayoutOptions::End()},
      {"Fill", LayoutOptions::Fill()},
      {"StartAndExpand", LayoutOptions::StartAndExpand()},
      {"CenterAndExpand", LayoutOptions::CenterAndExpand()},
      {"EndAndExpand", LayoutOptions::EndAndExpand()},
      {"FillAndExpand", LayoutOptions::FillAndExpand()},
  }};
  for (const auto& [known, options] : kOptions) {
    if (core::EqualsOrdinalIgnoreCase(known, name)) return options;
  }
  return std::nullopt;
}

std::optional<TextAlignment> TextAlignmentNamed(std::string_view name) {
  return core::EnumParse<TextAlignment>(name, true);
}

std::optional<double> FontSizeNamed(std::string_view name) {
  // Works in two steps: the name becomes a NamedSize, which is then turned into a number. A
  // numeric size is not the aim here.
  auto size = core::EnumParse<NamedSize>(name, true);
  if (!size) return std::nullopt;
  return NamedFontSize(*size);
}

std::optional<core::Color> ColorNamed(std::string_view name) {
  // Color::Named reports an unknown name by throwing; only that error becomes an empty result, and
  // others pass through.
  try {
    return core::Color::Named(name);
  } catch (const core::KeyNotFoundError&) {
    return std::nullopt;
  }
}

}  // namespace platform::ui
