/*
 * Checks how enumerations travel through JSON: names are written, while names in any letter case
 * and integers are read. What matches no member becomes a fallback, chosen by the enumeration's
 * annotation, else by a member named like the default, else by the first declared member; an
 * optional becomes empty instead. Integers beyond 32 bits are the exception and throw. Most tests
 * go through a serializer with the app's settings, and some call the converter directly.
 */
#include "util/EnumJsonConverter.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/JsonText.h"
#include "util/JsonConverterSettings.h"

namespace velkaro {
namespace {

using platform::core::Value;
using platform::json::DeclaredType;
using platform::json::JsonSerializer;

// A member named like the default member name, in another letter case.
enum class Status : int32_t { UNKNOWN = 0, Active = 1, Closed = 2 };
// The description gives the converter the member names and their declared order, which the
// language does not offer by itself.
BOOST_DESCRIBE_ENUM(Status, UNKNOWN, Active, Closed)
// Neither such a member nor an annotation: the first declared member is the fallback.
enum class Neither : int32_t { Pending = 3, Active = 1, Closed = 2 };
BOOST_DESCRIBE_ENUM(Neither, Pending, Active, Closed)
// The annotation wins over a member named like the default member name.
enum class Annotated : int32_t { Unknown = 0, Active = 1, Closed = 2 };
BOOST_DESCRIBE_ENUM(Annotated, Unknown, Active, Closed)
Annotated DefaultEnumMember(std::type_identity<Annotated>) { return Annotated::Closed; }
enum class Wide : int64_t { One = 1 };
BOOST_DESCRIBE_ENUM(Wide, One)

struct Forms {
  // Each member starts as Active, which is none of the fallbacks, so a fallback in the result must
  // have come from reading.
  Status Plain = Status::Active;
  std::optional<Status> Optional = Status::Active;
  Neither NoDefault = Neither::Active;
  Annotated WithAnnotation = Annotated::Active;
  bool operator==(const Forms&) const = default;
};
BOOST_DESCRIBE_STRUCT(Forms, (), (Plain, Optional, NoDefault, WithAnnotation))

class EnumJsonConverterTest : public ::testing::Test {
 protected:
  JsonSerializer serializer_{JsonConverterSettings()};

  // Puts the same token into all four members, so one call shows how each kind of declaration
  // treats it.
  Forms ReadAll(const std::string& token) const {
    return serializer_.Deserialize<Forms>(R"({"plain":)" + token + R"(,"optional":)" + token +
                                          R"(,"noDefault":)" + token + R"(,"withAnnotation":)" +
                                          token + "}");
  }
};

// Closed is 2 in all three enumerations, so the number and every spelling of the name must give
// the same result.
TEST_F(EnumJsonConverterTest, KnownNumbersAndNamesReadAsTheirMembersInAnyCase) {
  for (const std::string token : {"2", R"("Closed")", R"("CLOSED")", R"("cLoSeD")"}) {
    EXPECT_EQ(ReadAll(token),
              (Forms{Status::Closed, Status::Closed, Neither::Closed, Annotated::Closed}))
        << token;
  }
  EXPECT_EQ(ReadAll("1"), Forms{});
}

// A number in quotes is taken as a name, so "2" falls back although 2 is Closed, and 1.0 is not
// accepted as the integer 1. Pending is the fallback of Neither because it is declared first, not
// because of its number, 3.
TEST_F(EnumJsonConverterTest, AnythingUnknownReadsAsTheFallbackOrAsNoValue) {
  const Forms fallback{Status::UNKNOWN, std::nullopt, Neither::Pending, Annotated::Closed};
  for (const std::string token :
       {"9", "-1", R"("")", R"("nothing")", R"("2")", "null", "1.0", "true", "{}", "[1]"}) {
    EXPECT_EQ(ReadAll(token), fallback) << token;
  }
}

// The tokens lie one above the largest and one below the smallest 32-bit number, and at the
// unsigned 64-bit maximum. They throw rather than fall back, and the message names the member.
TEST_F(EnumJsonConverterTest, ANumberBeyond32BitsOverflowsNamingTheMember) {
  for (const std::string token : {"2147483648", "-2147483649", "18446744073709551615"}) {
    try {
      serializer_.Deserialize<Forms>(R"({"noDefault":)" + token + "}");
      ADD_FAILURE() << token;
    } catch (const platform::core::OverflowError& error) {
      EXPECT_NE(error.Message().find("noDefault"), std::string::npos) << error.Message();
    }
  }
  const EnumJsonConverter converter;
  // 2 to the power of 63 fits only an unsigned 64-bit number, so the check must cover that form of
  // integer too.
  EXPECT_THROW(converter.Read(boost::json::value(uint64_t{1} << 63), DeclaredType::Of<Status>()),
               platform::core::OverflowError);
}

// The converter gets the integer's digits, not a double it cannot tell from 1e20: such an
// integer overflows as every other integer beyond 32 bits does, while 1e20 is no integer.
TEST_F(EnumJsonConverterTest, AnIntegerBeyond64BitsOverflowsAsOneBeyond32BitsDoes) {
  for (const std::string token :
       {"18446744073709551616", "-9223372036854775809", "123456789012345678901234"}) {
    // The optional member is included because overflow comes before its usual answer of no value.
    for (const std::string member : {"plain", "optional", "noDefault", "withAnnotation"}) {
      try {
        serializer_.Deserialize<Forms>("{\"" + member + "\":" + token + "}");
        ADD_FAILURE() << member << " " << token;
      } catch (const platform::core::OverflowError& error) {
        EXPECT_NE(error.Message().find("$." + member), std::string::npos) << error.Message();
      }
    }
  }
  EXPECT_EQ(ReadAll("1e20"),
            (Forms{Status::UNKNOWN, std::nullopt, Neither::Pending, Annotated::Closed}));
}

TEST_F(EnumJsonConverterTest, OnlyEnumerationsOf32BitNumbersConvert) {
  const EnumJsonConverter converter;
  EXPECT_TRUE(converter.CanConvert(DeclaredType::Of<Status>()));
  EXPECT_TRUE(converter.CanConvert(DeclaredType::Of<std::optional<Status>>()));
  EXPECT_FALSE(converter.CanConvert(DeclaredType::Of<int32_t>()));
  EXPECT_TRUE(EnumJsonConverter::IsNullableType(DeclaredType::Of<std::optional<Status>>()));
  EXPECT_FALSE(EnumJsonConverter::IsNullableType(DeclaredType::Of<Status>()));
  // The number 1 would fit; it is the 64-bit underlying type that is refused.
  EXPECT_THROW(converter.Read(boost::json::value(1), DeclaredType::Of<Wide>()),
               platform::core::InvalidCastError);
}

TEST_F(EnumJsonConverterTest, WritesMemberNamesAndTheDigitsOfOtherNumbers) {
  const EnumJsonConverter converter;
  EXPECT_EQ(converter.Write(Value(Status::Active)), boost::json::value("Active"));
  // A number without a member is written as a string of digits. Such text does not read back as
  // the number, since quoted digits give the fallback.
  EXPECT_EQ(converter.Write(Value(static_cast<Status>(7))), boost::json::value("7"));
  // A plain integer is refused even though its type has 32 bits: the value must hold an
  // enumeration.
  EXPECT_THROW(converter.Write(Value(7)), platform::core::InvalidCastError);
  const Forms forms{Status::Closed, std::nullopt, Neither::Pending, Annotated::Unknown};
  const std::string text = serializer_.Serialize(forms);
  EXPECT_EQ(
      text,
      R"({"plain":"Closed","optional":null,"noDefault":"Pending","withAnnotation":"Unknown"})");
  EXPECT_EQ(serializer_.Deserialize<Forms>(text), forms);
}

}  // namespace
}  // namespace velkaro
