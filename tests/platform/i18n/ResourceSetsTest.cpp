/*
 * Registers one small resource set, then reads it back under a German and an invariant culture. A
 * key the German table lacks comes from the neutral one; an unknown key or set name gives no text.
 */
#include "platform/i18n/ResourceSets.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "platform/i18n/TextCulture.h"

namespace platform::i18n {
namespace {

constexpr TextEntry kNeutralColours[] = {{"Red", "Red"}, {"Green", "Green"}};
constexpr TextEntry kGermanColours[] = {{"Red", "Rot"}};
constexpr CultureTexts kColours[] = {{"", kNeutralColours}, {"de", kGermanColours}};

TEST(ResourceSetsTest, AnswersInTheCurrentTextCulture) {
  ResourceSets::Register("Colours", kColours);
  TextCulture::SetCurrent(&core::Culture::Get("de-DE"));
  EXPECT_EQ(ResourceSets::Text("Colours", "Red"), "Rot");
  EXPECT_EQ(ResourceSets::Text("Colours", "Green"), "Green");
  EXPECT_EQ(ResourceSets::Text("Colours", "Blue"), std::nullopt);
  EXPECT_EQ(ResourceSets::Text("Shapes", "Red"), std::nullopt);

  // With no text culture set, the lookup goes by the UI culture instead.
  TextCulture::SetCurrent(nullptr);
  core::Culture::SetCurrentUi(core::Culture::Invariant());
  EXPECT_EQ(ResourceSets::Text("Colours", "Red"), "Red");
}

}  // namespace
}  // namespace platform::i18n
