/*
 * Derives display texts and colours from a detail record's stored members without changing them.
 * The two status kinds are judged separately, KindA as a bare number and KindB as a DetailKind,
 * and come together only in WarningText. A resource text without a value becomes an empty string.
 */
#include "server/records/DetailRecord.h"

#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "resources/TextResourceSet2.h"

namespace velkaro {

using platform::core::Color;

std::string DetailRecord::RangeText() const {
  return platform::core::Format(TextResourceSet2::RangeTextFormat().value_or(""),
                                {OptionalValue1, OptionalValue2});
}

Color DetailRecord::KindAColor() const {
  switch (KindA) {
    case 1:
      return Color::FromRgb(204, 233, 255);
    case 2:
      return Color::FromRgb(204, 255, 153);
    case 3:
      return Color::FromRgb(0, 204, 0);
    default:
      return Color::Default();
  }
}

// None and Normal take the default colour; the four kinds coloured here are the same ones
// WarningText counts.
Color DetailRecord::KindBColor() const {
  switch (KindB) {
    case DetailKind::Watch:
      return Color::FromRgb(255, 102, 0);
    case DetailKind::Raised:
      return Color::FromRgb(255, 204, 0);
    case DetailKind::Alarm:
      return Color::FromRgb(255, 0, 0);
    case DetailKind::Critical:
      return Color::FromRgb(0, 0, 0);
    default:
      return Color::Default();
  }
}

std::string DetailRecord::KindBName() const { return platform::core::EnumName(KindB); }

std::string DetailRecord::RangeMarker() const {
  return (OptionalValue1 == OptionalValue2 ? TextResourceSet2::RangeEqualText()
                                           : TextResourceSet2::RangeDifferentText())
      .value_or("");
}

const std::optional<platform::core::DateTime>& DetailRecord::FirstStatusDate() const {
  return Optional1;
}

const std::optional<platform::core::DateTime>& DetailRecord::SecondStatusDate() const {
  return Optional3;
}

// Critical is tested first, so it keeps its own label even when FlagA is set.
std::string DetailRecord::KindBLabel() const {
  if (KindB == DetailKind::Critical) return TextResourceSet2::KindBLabelDarkest().value_or("");
  if (FlagA) return TextResourceSet2::KindBLabelFlagged().value_or("");
  return TextResourceSet2::KindBLabelDefault().value_or("");
}

// Each flag counts only with its own kind: KindA 2 with FlagB false and KindB Normal with FlagC
// true gives an empty text, while KindB Alarm with FlagC true warns whatever KindA is.
std::string DetailRecord::WarningText() const {
  const bool firstWarns = (KindA == 2 || KindA == 1 || KindA == 3) && FlagB;
  const bool secondWarns = (KindB == DetailKind::Watch || KindB == DetailKind::Raised ||
                            KindB == DetailKind::Alarm || KindB == DetailKind::Critical) &&
                           FlagC;
  if (!firstWarns && !secondWarns) return {};
  return TextResourceSet2::WarningText().value_or("");
}

}  // namespace velkaro
