/*
 * Checks how a text catalog picks a text, using three small constexpr tables: neutral, German and
 * Swiss German. The tests share one constant catalog built over them and ask it with an explicit
 * culture, with the calling thread's UI culture, and from eight threads at once. TearDown puts the
 * UI culture back to invariant, so a culture set in one test does not decide the answers in the
 * next.
 */
#include "resources/LocalizedTextCatalog.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velkaro {
namespace {

using platform::core::Culture;
using Entry = LocalizedTextCatalog::Entry;

constexpr Entry kNeutral[] = {{"Greeting", "Hello"}, {"Farewell", "Goodbye"}, {"Empty", ""}};
constexpr Entry kGerman[] = {{"Greeting", "Hallo"}, {"Farewell", "Auf Wiedersehen"}};
// Swiss German has only one text of its own.
constexpr Entry kSwiss[] = {{"Greeting", "Grüezi"}};
constexpr LocalizedTextCatalog::CultureTexts kCultures[] = {{"de", kGerman}, {"de-CH", kSwiss}};

class LocalizedTextCatalogTest : public ::testing::Test {
 protected:
  void TearDown() override { Culture::SetCurrentUi(Culture::Invariant()); }

  const LocalizedTextCatalog catalog_{"Test", kNeutral, kCultures};
};

TEST_F(LocalizedTextCatalogTest, SearchesTheCultureThenItsParentsThenTheNeutralTexts) {
  struct Case {
    const char* culture;
    const char* key;
    std::optional<std::string> expected;
  };
  // "de-CH" has no "Farewell" of its own, so its parent "de" answers; "de-AT" has no table and
  // goes straight to "de". An empty neutral text counts as found, unlike a missing key.
  const Case cases[] = {
      {"de-CH", "Greeting", "Grüezi"},
      {"de-ch", "Greeting", "Grüezi"},
      {"de-CH", "Farewell", "Auf Wiedersehen"},
      {"de-AT", "Greeting", "Hallo"},
      {"fr-FR", "Greeting", "Hello"},
      {"", "Farewell", "Goodbye"},
      {"de", "Empty", ""},
      {"de-CH", "Missing", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(catalog_.GetString(c.key, &Culture::Get(c.culture)), c.expected)
        << c.culture << " " << c.key;
  }
}

TEST_F(LocalizedTextCatalogTest, NoCultureMeansTheCallingThreadsUiCulture) {
  Culture::SetCurrentUi(Culture::Get("de-CH"));
  EXPECT_EQ(catalog_.GetString("Greeting", nullptr), "Grüezi");
  EXPECT_EQ(catalog_.GetString("Farewell"), "Auf Wiedersehen");
  std::optional<std::string> elsewhere;
  // The UI culture belongs to a thread: the new one does not see "de-CH" and gets the neutral
  // text.
  std::thread([&] { elsewhere = catalog_.GetString("Greeting"); }).join();
  EXPECT_EQ(elsewhere, "Hello");
}

TEST_F(LocalizedTextCatalogTest, AnswersManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> hits(8, 0);
  for (int t = 0; t < 8; ++t) {
    // Each thread counts in its own element, so hits needs no lock.
    threads.emplace_back([&, t] {
      const Culture& culture = Culture::Get(t % 2 == 0 ? "de" : "en");
      for (int i = 0; i < 500; ++i) {
        if (catalog_.GetString("Greeting", &culture)) ++hits[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : hits) EXPECT_EQ(count, 500);
}

}  // namespace
}  // namespace velkaro
