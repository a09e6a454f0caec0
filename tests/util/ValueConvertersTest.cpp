/*
 * Exercises the value converters that stand between view model values and displayed text, first by
 * direct calls and finally through a two-way binding on an entry. The direct calls pin what
 * becomes of absent values and which error a wrong type or an unreadable text raises. The binding
 * test then shows what such an error means to the user: the view model keeps its last good value
 * and the failure goes to the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Entry.h"
#include "server/records/EntityKind.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ui/FakeViewModel.h"
#include "util/EnumDisplayTextConverter.h"
#include "util/InverseBooleanConverter.h"
#include "util/LocalTimeConverter.h"
#include "util/OptionalNumberConverter.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::Value;

class ValueConvertersTest : public ::testing::Test {
 protected:
  // The current culture outlives a test, so it is put back here, where it also happens after a
  // test that stopped early.
  void TearDown() override { Culture::SetCurrent(Culture::Invariant()); }

  // The invariant culture is passed on purpose even where a test sets another current culture; the
  // number test relies on the difference.
  static Value Convert(const platform::ui::IValueConverter& converter, const Value& value) {
    return converter.Convert(value, typeid(std::string), Value(), Culture::Invariant());
  }
  static Value ConvertBack(const platform::ui::IValueConverter& converter, const Value& value) {
    return converter.ConvertBack(value, typeid(double), Value(), Culture::Invariant());
  }
};

TEST_F(ValueConvertersTest, InverseBooleanTurnsFlagsAndAnythingElseIsTrue) {
  const InverseBooleanConverter converter;
  EXPECT_EQ(Convert(converter, true), Value(false));
  EXPECT_EQ(Convert(converter, false), Value(true));
  // Only a true flag gives false. An absent value and a text count as not set and give true.
  EXPECT_EQ(Convert(converter, Value()), Value(true));
  EXPECT_EQ(Convert(converter, "word"), Value(true));
  EXPECT_THROW(ConvertBack(converter, true), platform::core::NotImplementedError);
}

TEST_F(ValueConvertersTest, EnumDisplayTextOfAnyEnumerationOrNone) {
  const EnumDisplayTextConverter converter;
  EXPECT_EQ(Convert(converter, EntityKind::Young), Value("Young"));
  EXPECT_EQ(Convert(converter, Value()), Value(""));
  // A bare integer is not taken for an enumeration value, while an absent value is accepted and
  // gives an empty text.
  EXPECT_THROW(Convert(converter, 2), platform::core::InvalidCastError);
  EXPECT_THROW(ConvertBack(converter, "Young"), platform::core::NotImplementedError);
}

TEST_F(ValueConvertersTest, LocalTimeIsTheSameInstantOnTheDevicesClock) {
  // The device's zone is fixed at two hours ahead of UTC, so 12:30 UTC must come out as 14:30
  // whatever zone the test machine uses.
  const platform::core::testing::TimeOverride time(
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(2)));
  const LocalTimeConverter converter;
  const Value local = Convert(converter, DateTime(2024, 3, 5, 12, 30, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(local.As<DateTime>(), DateTime(2024, 3, 5, 14, 30));
  EXPECT_EQ(local.As<DateTime>().Kind(), DateTimeKind::Local);
  EXPECT_TRUE(Convert(converter, Value()).IsAbsent());
  EXPECT_THROW(Convert(converter, "2024-03-05"), platform::core::InvalidCastError);
  EXPECT_THROW(ConvertBack(converter, local), platform::core::NotImplementedError);
}

TEST_F(ValueConvertersTest, OptionalNumberShowsNegativeValuesAsTheNoValueText) {
  const OptionalNumberConverter converter;
  const Value none(OptionalNumberConverter::NoValueText);
  EXPECT_EQ(Convert(converter, -1.0), none);
  // Every negative number means "no value", not just -1. The way back cannot tell them apart: -0.5
  // becomes the no-value text, and that text becomes -1.
  EXPECT_EQ(Convert(converter, -0.5), none);
  EXPECT_EQ(Convert(converter, 0.0), Value("0"));
  EXPECT_EQ(Convert(converter, 14), Value("14"));
  EXPECT_TRUE(Convert(converter, Value()).IsAbsent());
  EXPECT_EQ(ConvertBack(converter, none), Value(-1.0));
  EXPECT_TRUE(ConvertBack(converter, Value()).IsAbsent());
  // The way back accepts text; a number is refused as the wrong type even though it would need no
  // parsing.
  EXPECT_THROW(ConvertBack(converter, 12.5), platform::core::InvalidCastError);
  EXPECT_THROW(ConvertBack(converter, "twelve"), platform::core::FormatError);
  // This is a long dash, not the plain hyphen of the no-value text, so it is parsed as a number
  // and fails.
  EXPECT_THROW(ConvertBack(converter, "—"), platform::core::FormatError);

  for (const char* culture : {"", "de"}) {
    Culture::SetCurrent(*culture ? Culture::Get(culture) : Culture::Invariant());
    // The expected text follows the current culture although Convert is handed the invariant one,
    // so the converter must ignore its culture argument. Under "de" the text is "12,5", and it has
    // to be read back by the same rules.
    const std::string text = Value(12.5).ToString(Culture::Current());
    EXPECT_EQ(Convert(converter, 12.5), Value(text)) << culture;
    EXPECT_EQ(ConvertBack(converter, text), Value(12.5)) << culture;
  }
}

TEST_F(ValueConvertersTest, ATextThatIsNoNumberKeepsTheViewModelsValueAndIsLogged) {
  auto sink = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(sink);
  auto vm = platform::ui::testing::FakeViewModel::Make({{"Limit", -1.0}});
  auto entry = std::make_shared<platform::ui::Entry>();
  entry->SetBindingContext(vm);
  entry->SetBinding(platform::ui::Entry::TextProperty,
                    platform::ui::Binding{"Limit", platform::ui::BindingMode::TwoWay,
                                          std::make_shared<OptionalNumberConverter>()});
  EXPECT_EQ(entry->Text(), "-");
  entry->SetText("21");
  EXPECT_EQ(vm->Get("Limit"), Value(21.0));
  // The converter's FormatError stays inside the binding: the limit remains 21, and the entry
  // keeps what the user typed so that it can be corrected.
  entry->SetText("21 days");
  EXPECT_EQ(vm->Get("Limit"), Value(21.0));
  EXPECT_EQ(entry->Text(), "21 days");
  entry->SetText("-");
  EXPECT_EQ(vm->Get("Limit"), Value(-1.0));
  // The sink is taken out before the ASSERT below, which would leave the test early and keep it
  // installed for later tests.
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  ASSERT_EQ(sink->Records().size(), 1u);
  EXPECT_NE(sink->Records()[0].ErrorType.find("FormatError"), std::string::npos);
}

}  // namespace
}  // namespace velkaro
