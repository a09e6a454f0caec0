/*
 * Pins down culture lookup and its parent fallback, name validation, the per-thread and
 * process-wide current culture, reading a culture from locale text, and text collation. Several
 * checks compare addresses, so they rely on Get handing back the same object for names that
 * normalise alike. Tests that set the current culture or LC_ALL touch state that outlives a single
 * test, so they reset it before returning.
 */
#include "platform/core/Culture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Collation.h"
#include "platform/core/Error.h"

namespace platform::core {
namespace {

// Expected values for one culture; an empty parent stands for the invariant culture, whose own
// name is empty.
struct CultureCase {
  const char* name;
  const char* decimal;
  const char* group;
  const char* date;
  const char* general;
  const char* parent;
};

TEST(CultureTest, KnownCulturesCarryTheirConventions) {
  const CultureCase cases[] = {
      {"", ".", ",", "/", "MM/dd/yyyy HH:mm:ss", ""},
      {"en", ".", ",", "/", "M/d/yyyy h:mm:ss tt", ""},
      {"en-US", ".", ",", "/", "M/d/yyyy h:mm:ss tt", "en"},
      {"de", ",", ".", ".", "dd.MM.yyyy HH:mm:ss", ""},
      {"de-DE", ",", ".", ".", "dd.MM.yyyy HH:mm:ss", "de"},
      {"de-CH", ".", "\u2019", ".", "dd.MM.yyyy HH:mm:ss", "de"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Culture& culture = Culture::Get(c.name);
    EXPECT_EQ(culture.Name(), c.name);
    EXPECT_EQ(culture.DecimalSeparator(), c.decimal);
    EXPECT_EQ(culture.GroupSeparator(), c.group);
    EXPECT_EQ(culture.DateSeparator(), c.date);
    EXPECT_EQ(culture.TimeSeparator(), ":");
    EXPECT_EQ(culture.GeneralDateTimePattern(), c.general);
    EXPECT_EQ(culture.Parent().Name(), c.parent);
  }
}

TEST(CultureTest, NamesAreNormalisedAndUnknownOnesFallBackAlongTheirParents) {
  // Letter case and the underscore are both normalised, so the two spellings must reach one shared
  // object.
  EXPECT_EQ(&Culture::Get("DE_ch"), &Culture::Get("de-CH"));
  EXPECT_EQ(&Culture::Get(""), &Culture::Invariant());
  // The invariant culture is its own parent, so a walk up the parents has to stop on IsInvariant
  // and not on a null.
  EXPECT_EQ(&Culture::Invariant().Parent(), &Culture::Invariant());

  // The requested name is kept although the conventions are inherited: the comma comes from de.
  const Culture& austrian = Culture::Get("de-AT");
  EXPECT_EQ(austrian.Name(), "de-AT");
  EXPECT_EQ(&austrian.Parent(), &Culture::Get("de"));
  EXPECT_EQ(austrian.DecimalSeparator(), ",");

  // Nothing along fr-BE, then fr, supplies a pattern, so the lookup ends at the invariant one.
  const Culture& belgian = Culture::Get("fr-BE");
  EXPECT_EQ(belgian.Parent().Name(), "fr");
  EXPECT_TRUE(belgian.Parent().IsNeutral());
  EXPECT_EQ(&belgian.Parent().Parent(), &Culture::Invariant());
  EXPECT_EQ(belgian.GeneralDateTimePattern(), "MM/dd/yyyy HH:mm:ss");
}

TEST(CultureTest, MalformedNamesAreRejected) {
  // Empty parts, a space and a nine-letter part are refused; the list below shows that eight
  // letters still pass.
  for (const char* name : {"de CH", "de--CH", "-de", "de-", "abcdefghi"}) {
    EXPECT_FALSE(Culture::IsName(name)) << name;
    EXPECT_THROW(Culture::Get(name), ArgumentError) << name;
  }
  for (const char* name : {"", "de", "DE_ch", "de-CH-abcdefgh"}) {
    EXPECT_TRUE(Culture::IsName(name)) << name;
  }
}

TEST(CultureTest, CurrentCulturesArePerThreadOverAProcessDefault) {
  // The default applies to the whole process, while the UI culture is set for this thread only.
  // The new thread therefore sees de as current but an empty, invariant UI name.
  Culture::SetDefaultCurrent(Culture::Get("de"));
  Culture::SetCurrentUi(Culture::Get("en"));
  std::string otherCurrent;
  std::string otherUi;
  // Joining at once means both strings are fully written before they are read below.
  std::thread([&] {
    otherCurrent = Culture::Current().Name();
    otherUi = Culture::CurrentUi().Name();
  }).join();
  EXPECT_EQ(otherCurrent, "de");
  EXPECT_EQ(otherUi, "");
  EXPECT_EQ(Culture::CurrentUi().Name(), "en");

  Culture::SetCurrent(Culture::Get("de-CH"));
  EXPECT_EQ(Culture::Current().Name(), "de-CH");
  // Clears this thread's two settings and the process default, so later tests in this binary start
  // from the invariant culture.
  Culture::SetCurrent(Culture::Invariant());
  Culture::SetCurrentUi(Culture::Invariant());
  Culture::SetDefaultCurrent(Culture::Invariant());
}

TEST(CultureTest, ALanguageInLocaleFormReadsAsItsTag) {
  const struct {
    const char* Name;
    const char* Tag;
  } cases[] = {{"de_DE.UTF-8", "de-DE"},
               {"de_AT@euro", "de-AT"},
               {"de_CH.UTF-8@euro", "de-CH"},
               {"de-DE", "de-DE"},
               {"en", "en"},
               {"sr_RS@latin", "sr-RS"},
               {".UTF-8", ""},
               {"", ""}};
  // The codeset after the dot and the modifier after the at sign are dropped, and the underscore
  // becomes a hyphen: "de_CH.UTF-8@euro" gives "de-CH". With nothing before the dot the tag is
  // empty.
  for (const auto& c : cases) EXPECT_EQ(Culture::LanguageTag(c.Name), c.Tag) << c.Name;
}

TEST(CultureTest, EnvironmentNamesTheCulture) {
  const char* saved = std::getenv("LC_ALL");
  // Copied now because the setenv calls below may invalidate the pointer that getenv returned.
  const std::string keep = saved != nullptr ? saved : "";
  setenv("LC_ALL", "de_CH.UTF-8", 1);
  EXPECT_EQ(Culture::FromEnvironment().Name(), "de-CH");
  setenv("LC_ALL", "C", 1);
  EXPECT_TRUE(Culture::FromEnvironment().IsInvariant());
  // An unset variable and an empty one are different states, so the unset case is restored by
  // removing it.
  if (saved != nullptr) {
    setenv("LC_ALL", keep.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

TEST(CollationTest, OrdersFoldedTextThenSmallBeforeCapitalThenCodePoints) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Case only breaks ties: "Ab" precedes "abc" because the folded text is shorter, while "aB" and
  // "Ab" fold alike and the small first letter decides.
  const Case cases[] = {
      {"A", "B", -1},
      {"a", "B", -1},
      {"A", "b", -1},
      {"a", "A", -1},
      {"1", "A", -1},
      {"9", "a", -1},
      {"ab", "Ab", -1},
      {"aB", "Ab", -1},
      {"Ab", "abc", -1},
      {"", "a", -1},
      {"abc", "abc", 0},
      {"Äpfel", "äpfel", 1},
      {"Zebra", "zebra", 1},
      {"straße", "STRASSE", 1},
      // A shared prefix, then a difference of case or a letter beyond ASCII.
      {"Pen 12a", "Pen 12A", -1},
      {"Pen äb", "Pen Äa", 1},
      {"Pen ä", "Pen \xC3", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Collation::Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // The swapped call must give the negated result; std::sort needs a consistent ordering and
    // misbehaves without one.
    EXPECT_EQ(Collation::Compare(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(CollationTest, SortsMixedCaseListsDeterministically) {
  std::vector<std::string> words = {"beta", "Alpha", "alpha", "10", "2", "Beta", "Ωmega", "ωmega"};
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
    return Collation::Compare(a, b) < 0;
  });
  // Digits compare as characters, not as numbers, so "10" comes before "2".
  EXPECT_EQ(words, (std::vector<std::string>{"10", "2", "alpha", "Alpha", "beta", "Beta", "ωmega",
                                             "Ωmega"}));
}

}  // namespace
}  // namespace platform::core
