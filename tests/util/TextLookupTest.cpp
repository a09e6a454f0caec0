/*
 * Tests how enum values and text keys become display texts. DisplayText works on a boxed enum
 * value, LookupText finds a resource getter by its name, and EnumText maps an entity kind to its
 * resource text. Each has a fallback, such as the member's name, the digits or the key itself. The
 * resource tests may change the culture of a shared table, which their fixture undoes.
 */
#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <optional>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/Error.h"
#include "platform/core/Value.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "util/DisplayText.h"
#include "util/EnumText.h"
#include "util/LookupText.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::core::Value;

enum class Shade { Light = 1, Dark = 2 };
BOOST_DESCRIBE_ENUM(Shade, Light, Dark)
std::optional<std::string> DescribeEnumMember(Shade shade) {
  // Dark deliberately has no description, so that the fallback to its name can be tested.
  if (shade == Shade::Light) return "Light shade";
  return std::nullopt;
}

TEST(DisplayTextTest, TheDescriptionElseTheNameElseTheDigits) {
  EXPECT_EQ(DisplayText(Value(Shade::Light)), "Light shade");
  EXPECT_EQ(DisplayText(Value(Shade::Dark)), "Dark");
  // No member has the value 9, so neither a description nor a name exists and the digits remain.
  EXPECT_EQ(DisplayText(Value(static_cast<Shade>(9))), "9");
  EXPECT_EQ(DisplayText(Value()), "");
  EXPECT_EQ(DisplayText(Value(EntityKind::Young)), "Young");
  // A string is refused even when it spells a member's name.
  EXPECT_THROW(DisplayText(Value("Light")), platform::core::InvalidCastError);
}

class TextTablesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Without an override the tables are back in their starting state, even after a failed check.
    TextResourceSet1::SetCulture(nullptr);
    TextResourceSet3::SetCulture(nullptr);
  }
};

TEST_F(TextTablesTest, LookupTextFindsGettersByTheirExactName) {
  EXPECT_EQ(LookupText("ElapsedDaysText"), TextResourceSet3::ElapsedDaysText().value());
  // The name is case-sensitive. A key that is not found comes back unchanged.
  EXPECT_EQ(LookupText("elapsedDaysText"), "elapsedDaysText");
  EXPECT_EQ(LookupText("NoSuchText"), "NoSuchText");
  // The default table is the third one.
  EXPECT_EQ(LookupText("MenuTitleText"), "MenuTitleText");
  EXPECT_EQ(LookupText("MenuTitleText", TextResourceSet1::Getters()),
            TextResourceSet1::MenuTitleText().value());
  TextResourceSet3::SetCulture(&Culture::Get("de"));
  // The template is returned as it is, with {0} still to be filled in by the caller.
  EXPECT_EQ(LookupText("ElapsedDaysText"), "vor {0} Tg.");
}

TEST_F(TextTablesTest, EnumTextOfEveryKindAndTheNameOfOthers) {
  EXPECT_EQ(EnumText(EntityKind::Unknown), TextResourceSet1::EntityKindUnknown().value());
  EXPECT_EQ(EnumText(EntityKind::Standard), TextResourceSet1::EntityKindStandard().value());
  EXPECT_EQ(EnumText(EntityKind::Young), TextResourceSet1::EntityKindYoung().value());
  EXPECT_EQ(EnumText(EntityKind::Reference), TextResourceSet1::EntityKindReference().value());
  TextResourceSet1::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(EnumText(EntityKind::Young), "Jung");
  EXPECT_EQ(EnumText(static_cast<EntityKind>(9)), "9");
}

}  // namespace
}  // namespace velkaro
