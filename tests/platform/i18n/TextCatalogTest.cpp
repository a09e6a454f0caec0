/*
 * Checks how a text is found for a culture and how the process picks its UI culture. The lookups
 * all use one stack of tables, neutral below German below Swiss German, and walk it from the most
 * specific table down. The later tests hand a setting or a list of preferred languages to
 * InitializeUiCulture and read the result on a thread started afterwards. That default is shared
 * by the whole process, so each of them sets it back to the invariant culture at the end.
 */
#include "platform/i18n/TextCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/i18n/BundleStrings.h"
#include "platform/i18n/UiCulture.h"
#include "tests/platform/i18n/PreferredLanguagesOverride.h"

namespace platform::i18n {
namespace {

using core::Culture;

// Each table drops a key of the one before, so the answer tells which level it came from: "title"
// is in all three, "ok" stops at German and "only" is found here alone.
constexpr TextEntry kNeutral[] = {{"title", "Title"}, {"ok", "OK"}, {"only", "Neutral only"}};
constexpr TextEntry kGerman[] = {{"title", "Titel"}, {"ok", "Gut"}};
constexpr TextEntry kSwiss[] = {{"title", "Titel (CH)"}};
constexpr CultureTexts kTexts[] = {{"", kNeutral}, {"de", kGerman}, {"de-CH", kSwiss}};

// Restores the thread's UI culture after a test changes it.
class UiCultureScope {
 public:
  explicit UiCultureScope(const Culture& culture) : saved_(Culture::CurrentUi()) {
    Culture::SetCurrentUi(culture);
  }
  ~UiCultureScope() { Culture::SetCurrentUi(saved_); }

 private:
  // A reference, not a copy: the culture that was current must outlive the scope.
  const Culture& saved_;
};

TEST(TextCatalogTest, FallsBackFromRegionToLanguageToNeutral) {
  const TextCatalog catalog("Tests", kTexts);
  struct Case {
    const char* culture;
    const char* key;
    std::optional<std::string> expected;
  };
  // "de-AT" has no table of its own and takes "Titel" from "de"; "DE-ch" shows that case does not
  // matter. "missing" falls through all three tables and gives no text.
  const Case cases[] = {
      {"de-CH", "title", "Titel (CH)"},
      {"de-CH", "ok", "Gut"},
      {"de-CH", "only", "Neutral only"},
      {"de-AT", "title", "Titel"},
      {"DE-ch", "title", "Titel (CH)"},
      {"fr", "title", "Title"},
      {"", "ok", "OK"},
      {"de-CH", "missing", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(catalog.Lookup(c.key, &Culture::Get(c.culture)), c.expected)
        << c.culture << " " << c.key;
  }
}

TEST(TextCatalogTest, AbsentCultureIsTheThreadsUiCulture) {
  const TextCatalog catalog("Tests", kTexts);
  const UiCultureScope swiss(Culture::Get("de-CH"));
  EXPECT_EQ(catalog.Lookup("title"), "Titel (CH)");
  EXPECT_EQ(catalog.Lookup("title", nullptr), "Titel (CH)");

  std::optional<std::string> fromOtherThread;
  // The UI culture belongs to a thread: this one sets French for itself, finds no French table and
  // gets the neutral "Title", while the test's thread stays Swiss. The join comes before the read,
  // so the two threads never touch the result at once.
  std::thread([&] {
    Culture::SetCurrentUi(Culture::Get("fr"));
    fromOtherThread = catalog.Lookup("title");
  }).join();
  EXPECT_EQ(fromOtherThread, "Title");
}

TEST(TextCatalogTest, AnswersConcurrentLookups) {
  const TextCatalog catalog("Tests", kTexts);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // The workers only count wrong answers; the one check on the 16,000 lookups follows after
        // the joins.
        if (catalog.Lookup("ok", &Culture::Get("de")) != "Gut") ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace platform::i18n

namespace platform::i18n {
namespace {

TEST(UiCultureTest, TheSettingBecomesEveryNewThreadsUiCulture) {
  const TextCatalog catalog("Tests", kTexts);
  // The second spelling is a POSIX locale name: its encoding is dropped and the underscore becomes
  // a hyphen, so both give "de-CH".
  for (const char* setting : {"de-CH", "de_CH.UTF-8"}) {
    InitializeUiCulture(catalog, setting);
    std::string seen;
    std::thread([&] { seen = core::Culture::CurrentUi().Name(); }).join();
    EXPECT_EQ(seen, "de-CH") << setting;
  }
  core::Culture::SetDefaultCurrentUi(core::Culture::Invariant());
}

// The neutral texts are English, the development language.
TEST(UiCultureTest, WithoutASettingTheFirstPreferredLanguageWithTextsIsTheUiCulture) {
  const TextCatalog catalog("Tests", kTexts);
  // A language counts as having texts when its parent has them: "de-AT" is taken through "de" but
  // keeps its full name. English ends the search at once in {"en", "de"}, and it is also the
  // answer when nothing in the list has texts or the list is empty.
  const struct {
    std::vector<std::string> Languages;
    const char* Culture;
  } cases[] = {{{"de-CH", "en"}, "de-CH"},
               {{"fr", "de"}, "de"},
               {{"fr", "de-AT"}, "de-AT"},
               {{"en", "de"}, "en"},
               {{"no culture!", "de"}, "de"},
               {{"de_DE.UTF-8"}, "de-DE"},
               {{"fr_FR.UTF-8", "de_AT@euro"}, "de-AT"},
               {{"fr"}, "en"},
               {{}, "en"}};
  for (const auto& c : cases) {
    const testing::PreferredLanguagesOverride languages(c.Languages);
    InitializeUiCulture(catalog);
    std::string seen;
    std::thread([&] { seen = core::Culture::CurrentUi().Name(); }).join();
    EXPECT_EQ(seen, c.Culture) << ::testing::PrintToString(c.Languages);
  }
  core::Culture::SetDefaultCurrentUi(core::Culture::Invariant());
}

// A name that is no culture still has texts through its parent keys ("de-" through "de"); the
// pages and the bundle's strings must then take that same language.
TEST(UiCultureTest, APreferredLanguageThatIsNoCultureTakesTheCultureOfTheKeyWithTexts) {
  const TextCatalog catalog("Tests", kTexts);
  // The culture comes from the nearest key with a table, not the nearest valid name: "de-DE-"
  // gives "de", since "de-DE" has no table, while "de-CH-" gives "de-CH". Plain "de-DE" is a
  // culture already and stays as it is.
  const struct {
    std::vector<std::string> Languages;
    const char* Culture;
    const char* Greeting;
  } cases[] = {{{"de-"}, "de", "Hallo %@"},
               {{"de_"}, "de", "Hallo %@"},
               {{"de--DE"}, "de", "Hallo %@"},
               {{"de-DE-"}, "de", "Hallo %@"},
               {{"de-DE-abcdefghi"}, "de", "Hallo %@"},
               {{"de-CH-"}, "de-CH", "Hallo %@"},
               {{"en-", "de"}, "en", "Hello %@"},
               {{"de-DE"}, "de-DE", "Hallo %@"},
               {{"en-US"}, "en-US", "Hello %@"},
               {{"fr"}, "en", "Hello %@"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Languages));
    const testing::PreferredLanguagesOverride languages(c.Languages);
    InitializeUiCulture(catalog);
    std::string seen;
    std::thread([&] { seen = core::Culture::CurrentUi().Name(); }).join();
    EXPECT_EQ(seen, c.Culture);
    EXPECT_EQ(BundleStrings::LocalizedString("GREETING"), c.Greeting);
  }
  core::Culture::SetDefaultCurrentUi(core::Culture::Invariant());
}

}  // namespace
}  // namespace platform::i18n
