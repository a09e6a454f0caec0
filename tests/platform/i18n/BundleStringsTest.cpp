#include "platform/i18n/BundleStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Error.h"
#include "platform/i18n/StringsFileSource.h"

namespace platform::i18n {
namespace {

class BundleStringsTest : public ::testing::Test {
 protected:
  void TearDown() override { BundleStrings::ResetPreferredLanguages(); }
};

// The en and de strings of this program are compiled in by the build.
TEST_F(BundleStringsTest, FollowsThePreferredLanguageThenEnglish) {
  struct Case {
    std::vector<std::string> preferred;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {{"de-CH"}, "GREETING", "Hallo %@"}, {{"fr", "de"}, "GREETING", "Hallo %@"},
      {{"fr"}, "GREETING", "Hello %@"},    {{"de"}, "ONLY_EN", "English only: %@"},
      {{}, "GREETING", "Hello %@"},
  };
  for (const Case& c : cases) {
    BundleStrings::SetPreferredLanguages(c.preferred);
    EXPECT_EQ(BundleStrings::LocalizedString(c.key), c.expected) << c.key;
  }
}

// The culture of the pages is looked up by the same names, so both must see the tag.
TEST_F(BundleStringsTest, APreferredLanguageInLocaleFormIsKeptAsItsTag) {
  BundleStrings::SetPreferredLanguages({"de_DE.UTF-8", "en_US@posix", "fr"});
  EXPECT_EQ(BundleStrings::PreferredLanguages(),
            (std::vector<std::string>{"de-DE", "en-US", "fr"}));
  EXPECT_EQ(BundleStrings::LocalizedString("GREETING"), "Hallo %@");
}

TEST_F(BundleStringsTest, AMissingKeyGivesTheDefaultOrElseTheKey) {
  BundleStrings::SetPreferredLanguages({"de"});
  EXPECT_EQ(BundleStrings::LocalizedString("HEAT_ALERT_MULTIPLE", ""), "HEAT_ALERT_MULTIPLE");
  EXPECT_EQ(BundleStrings::LocalizedString("HEAT_ALERT_MULTIPLE", "fallback"), "fallback");
  EXPECT_EQ(BundleStrings::LocalizedString("GREETING", "", "OtherTable"), "GREETING");
  EXPECT_EQ(BundleStrings::LocalizedUserNotificationString("GREETING"), "Hallo %@");
}

TEST_F(BundleStringsTest, UntilSetThePreferredLanguagesComeFromTheEnvironment) {
  ::setenv("VELKARO_PREFERRED_LANGUAGES", "fr,,de-CH", 1);
  EXPECT_EQ(BundleStrings::PreferredLanguages(), (std::vector<std::string>{"fr", "de-CH"}));
  ::setenv("VELKARO_PREFERRED_LANGUAGES", "fr_FR.UTF-8,.UTF-8,de_CH@euro", 1);
  EXPECT_EQ(BundleStrings::PreferredLanguages(), (std::vector<std::string>{"fr-FR", "de-CH"}));
  EXPECT_EQ(BundleStrings::LocalizedString("GREETING"), "Hallo %@");
  BundleStrings::SetPreferredLanguages({"en"});
  EXPECT_EQ(BundleStrings::LocalizedString("GREETING"), "Hello %@");
  BundleStrings::ResetPreferredLanguages();
  EXPECT_EQ(BundleStrings::LocalizedString("GREETING"), "Hallo %@");
  ::unsetenv("VELKARO_PREFERRED_LANGUAGES");
}

TEST(StringsFileSourceTest, ReadsEntriesAndChecksPlaceholders) {
  const StringsFileSource strings = StringsFileSource::Parse(
      "# heading\n"
      "  ONE =  one %@ alert\n"
      "NONE=no placeholder\n"
      "TWO = %@ and %@\n"
      "LINES = a\\nb %@\n");
  ASSERT_EQ(strings.Entries.size(), 4u);
  EXPECT_EQ(strings.Entries[0], (std::pair<std::string, std::string>{"ONE", "one %@ alert"}));
  EXPECT_EQ(strings.Entries[3].second, "a\nb %@");
  EXPECT_EQ(strings.KeysWithoutOnePlaceholder(), (std::vector<std::string>{"NONE", "TWO"}));
}

TEST(StringsFileSourceTest, RejectsMalformedLines) {
  for (const char* text : {"NO_EQUALS\n", " = no key\n", "A = 1\nA = 2\n", "A = bad \\x\n"}) {
    EXPECT_THROW(StringsFileSource::Parse(text), core::FormatError) << text;
  }
}

}  // namespace
}  // namespace platform::i18n
