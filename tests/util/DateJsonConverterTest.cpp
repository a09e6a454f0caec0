/*
 * Checks how DateJsonConverter turns JSON text into universal time and writes dates as local time
 * with an offset. The fixture fixes the local zone at two hours ahead of universal time, so the
 * expected texts don't depend on the machine. Most tests call Read and Write directly, and the
 * last one also goes through a JsonSerializer with the app's settings, to cover null and the error
 * messages.
 */
#include "util/DateJsonConverter.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "util/JsonConverterSettings.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::TimeZone;
using platform::core::Value;
using platform::core::testing::TimeOverride;
using platform::json::DeclaredType;

// Has a required and an optional date, since null is an error for one and a value for the other.
struct Reading {
  DateTime Taken;
  std::optional<DateTime> Checked;
};
BOOST_DESCRIBE_STRUCT(Reading, (), (Taken, Checked))

class DateJsonConverterTest : public ::testing::Test {
 protected:
  // The writing test changes the current culture, which would otherwise carry over to later tests.
  void TearDown() override { Culture::SetCurrent(Culture::Invariant()); }

  const TimeOverride time_{TimeZone::Fixed(TimeSpan::FromHours(2))};
  const DateJsonConverter converter_;
};

TEST_F(DateJsonConverterTest, TextsReadAsUniversalTimeLocalUnlessTheyStateAnOffset) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // 12:30 without an offset is local and becomes 10:30. A stated offset wins over the local zone:
  // +01:00 gives 11:30 and -03:00 gives 15:30. The seven decimals are kept to the last tick of 100
  // nanoseconds.
  const Case cases[] = {
      {"2024-03-05T12:30:00", DateTime(2024, 3, 5, 10, 30)},
      {"2024-03-05 12:30", DateTime(2024, 3, 5, 10, 30)},
      {"03/05/2024 12:30:00", DateTime(2024, 3, 5, 10, 30)},
      {"2024-03-05T12:30:00Z", DateTime(2024, 3, 5, 12, 30)},
      {"2024-03-05T12:30:00+01:00", DateTime(2024, 3, 5, 11, 30)},
      {"2024-03-05T12:30:00.1234567-03:00", DateTime(2024, 3, 5, 15, 30).AddTicks(1234567)},
  };
  for (const auto& c : cases) {
    const Value read = converter_.Read(boost::json::value(c.text), DeclaredType::Of<DateTime>());
    EXPECT_EQ(read.As<DateTime>(), c.expected) << c.text;
    EXPECT_EQ(read.As<DateTime>().Kind(), DateTimeKind::Utc) << c.text;
  }
}

TEST_F(DateJsonConverterTest, WritesLocalTimeWithItsOffsetInTheFixedFormat) {
  const DateTime universal(2024, 3, 5, 10, 30, 0, 0, DateTimeKind::Utc);
  const std::string expected = "2024-03-05T12:30:00.0000000+02:00";
  for (const char* culture : {"", "de"}) {
    Culture::SetCurrent(*culture ? Culture::Get(culture) : Culture::Invariant());
    EXPECT_EQ(converter_.Write(Value(universal)), boost::json::value(expected)) << culture;
    // A date of unspecified kind is written as if it were universal, so 10:30 becomes 12:30+02:00
    // here too.
    EXPECT_EQ(converter_.Write(Value(DateTime::SpecifyKind(universal, DateTimeKind::Unspecified))),
              boost::json::value(expected));
    EXPECT_EQ(converter_.Write(Value(universal.ToLocalTime())), boost::json::value(expected));
  }
  EXPECT_EQ(platform::core::FormatDateTime(
                universal.ToLocalTime(), DateJsonConverter::DateWriteFormat, Culture::Invariant()),
            expected);
  // A text is refused even when it looks like a date, and is not passed through.
  EXPECT_THROW(converter_.Write(Value("2024-03-05")), platform::core::InvalidCastError);
}

TEST_F(DateJsonConverterTest, TheRepeatedAutumnHourKeepsItsInstant) {
  const TimeOverride berlin(TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  // The clocks go back at 01:00 universal time on this day, so both instants read 02:30 in local
  // time. Only the offsets, +02:00 and then +01:00, tell them apart when the text is read back.
  for (const DateTime universal : {DateTime(2024, 10, 27, 0, 30, 0, 0, DateTimeKind::Utc),
                                   DateTime(2024, 10, 27, 1, 30, 0, 0, DateTimeKind::Utc)}) {
    const boost::json::value written = converter_.Write(Value(universal));
    EXPECT_EQ(converter_.Read(written, DeclaredType::Of<DateTime>()).As<DateTime>(), universal)
        << written;
  }
}

TEST_F(DateJsonConverterTest, OnlyTheTextOfADateReads) {
  EXPECT_TRUE(converter_.CanConvert(DeclaredType::Of<DateTime>()));
  // The converter leaves the optional type to the serializer, which is why null can be read for
  // Checked below.
  EXPECT_FALSE(converter_.CanConvert(DeclaredType::Of<std::optional<DateTime>>()));
  for (const boost::json::value& token :
       {boost::json::value(638450000000000000), boost::json::value(nullptr)}) {
    EXPECT_THROW(converter_.Read(token, DeclaredType::Of<DateTime>()), platform::core::FormatError);
  }
  const platform::json::JsonSerializer serializer(JsonConverterSettings());
  for (const char* text : {R"({"taken":0})", R"({"taken":null})", R"({"taken":"yesterday"})"}) {
    // The error is caught by hand because its message has to name the member that failed.
    try {
      serializer.Deserialize<Reading>(text);
      ADD_FAILURE() << text;
    } catch (const platform::json::JsonError& error) {
      EXPECT_NE(error.Message().find("taken"), std::string::npos) << error.Message();
    }
  }
  // Taken is missing from this text, which is no error, unlike a null for it.
  EXPECT_EQ(serializer.Deserialize<Reading>(R"({"checked":null})").Checked, std::nullopt);
}

}  // namespace
}  // namespace velkaro
