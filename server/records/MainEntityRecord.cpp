#include "server/records/MainEntityRecord.h"

#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "resources/TextResourceSet2.h"
#include "resources/TextResourceSet3.h"
#include "util/DateDifference.h"
#include "util/OptionalDateText.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::Format;

namespace {

constexpr double DaysPerTick = 1.1574074074074074e-12;
constexpr int64_t TicksPerDay = 864'000'000'000;

}  // namespace

std::optional<int32_t> MainEntityRecord::DaysSinceDate10() const {
  if (!IsCategoryA()) return std::nullopt;
  const DateTime today = DateTime::Today();
  if (!Date10) return std::nullopt;
  // Days are counted on the local calendar, so the date is taken in local time as today is.
  const double days = static_cast<double>((today - Date10->ToLocalTime()).Ticks()) * DaysPerTick;
  // Any span between two valid dates is far inside 32 bits of days.
  return static_cast<int32_t>(days);
}

std::string MainEntityRecord::VariantLabel() const {
  return (Variant == MarkedVariant ? TextResourceSet2::VariantLabelMarked()
                                   : TextResourceSet2::VariantLabelDefault())
      .value_or("");
}

std::string MainEntityRecord::StateLabel() const {
  return (State == 1 ? TextResourceSet2::StateLabelFirst() : TextResourceSet2::StateLabelDefault())
      .value_or("");
}

std::optional<std::string> MainEntityRecord::AgeText() const {
  if (!Date1) return std::nullopt;
  // A date still to come has no age yet; the difference would refuse it.
  const DateTime date1 = Date1->ToLocalTime();
  if (date1.Date() > DateTime::Today()) return std::nullopt;
  const DateDifference age(date1);
  return Format(TextResourceSet2::AgeTextFormat().value_or(""), {age.Years(), age.Months()});
}

std::string MainEntityRecord::DaysSinceText() const {
  if (!Date6) return {};
  // Time elapsed between two instants, whatever the kinds of the values.
  const int64_t days = (DateTime::UtcNow() - Date6->ToUniversalTime()).Ticks() / TicksPerDay;
  return Format(TextResourceSet3::ElapsedDaysText().value_or(""), {static_cast<int32_t>(days)});
}

std::string MainEntityRecord::SummaryText() const {
  return Format(TextResourceSet2::SummaryTextFormat().value_or(""),
                {platform::core::EnumName(Kind), OptionalDateText(Date6), StateLabel()});
}

}  // namespace velkaro
