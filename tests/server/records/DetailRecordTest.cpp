/*
 * Checks how a DetailRecord turns its kinds, flags and optional values into colours, names, labels
 * and texts. The table tests build a new record for each row, set the fields under test and
 * compare what the method returns. Warnings, labels and range markers are compared with the
 * entries of TextResourceSet2, so rewording a resource does not break them, while enum names and
 * ranges are compared with literals.
 */
#include "server/records/DetailRecord.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "resources/TextResourceSet2.h"

namespace velkaro {
namespace {

using platform::core::Color;

TEST(DetailRecordTest, KindAColours) {
  const std::pair<int, Color> cases[] = {
      {0, Color::Default()},
      {1, Color::FromRgb(204, 233, 255)},
      {2, Color::FromRgb(204, 255, 153)},
      {3, Color::FromRgb(0, 204, 0)},
      {4, Color::Default()},
  };
  for (const auto& [kind, colour] : cases) {
    // The colour must follow KindA alone, so each kind is tried with FlagB off and on.
    for (bool flag : {false, true}) {
      DetailRecord record;
      record.KindA = kind;
      record.FlagB = flag;
      EXPECT_EQ(record.KindAColor(), colour) << kind;
    }
  }
}

TEST(DetailRecordTest, KindBColoursAndNames) {
  const std::pair<int, Color> cases[] = {
      {1, Color::Default()},          {2, Color::FromRgb(255, 102, 0)},
      {3, Color::Default()},          {4, Color::FromRgb(255, 204, 0)},
      {5, Color::FromRgb(255, 0, 0)}, {6, Color::FromRgb(0, 0, 0)},
      {7, Color::Default()},
  };
  for (const auto& [kind, colour] : cases) {
    DetailRecord record;
    record.KindB = static_cast<DetailKind>(kind);
    EXPECT_EQ(record.KindBColor(), colour) << kind;
  }
  DetailRecord record;
  record.KindB = DetailKind::Critical;
  EXPECT_EQ(record.KindBName(), "Critical");
  // 7 has no name in the enum, so KindBName falls back to the number as text.
  record.KindB = static_cast<DetailKind>(7);
  EXPECT_EQ(record.KindBName(), "7");
}

TEST(DetailRecordTest, WarningTextNeedsAMeaningfulKindWithItsFlag) {
  struct Case {
    int kindA;
    bool flagB;
    int kindB;
    bool flagC;
    bool warns;
  };
  // KindA warns for 1 to 3 with FlagB, and KindB for the kinds tried with FlagC. The flags do not
  // stand in for each other: KindA 2 with FlagC alone gives no warning.
  const Case cases[] = {
      {2, true, 0, false, true},  {1, true, 0, false, true},  {3, true, 0, false, true},
      {4, true, 0, false, false}, {2, false, 0, true, false}, {0, false, 3, true, false},
      {0, false, 2, true, true},  {0, false, 6, true, true},  {0, false, 5, false, false},
      {0, true, 4, true, true},
  };
  for (const auto& c : cases) {
    DetailRecord record;
    record.KindA = c.kindA;
    record.FlagB = c.flagB;
    record.KindB = static_cast<DetailKind>(c.kindB);
    record.FlagC = c.flagC;
    EXPECT_EQ(record.WarningText(), c.warns ? *TextResourceSet2::WarningText() : "")
        << c.kindA << c.flagB << c.kindB << c.flagC;
  }
}

TEST(DetailRecordTest, KindBLabelPutsTheMostSevereKindFirst) {
  DetailRecord record;
  record.KindB = DetailKind::Critical;
  // FlagA is set as well, so this shows that Critical wins over the flag. Alarm with the same flag
  // gets the flagged label.
  record.FlagA = true;
  EXPECT_EQ(record.KindBLabel(), TextResourceSet2::KindBLabelDarkest());
  record.KindB = DetailKind::Alarm;
  EXPECT_EQ(record.KindBLabel(), TextResourceSet2::KindBLabelFlagged());
  record.FlagA = false;
  EXPECT_EQ(record.KindBLabel(), TextResourceSet2::KindBLabelDefault());
}

TEST(DetailRecordTest, RangeOfTwoOptionalValues) {
  // The numbers are formatted by the current culture; the invariant one writes 2.5 with a point.
  platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
  struct Case {
    std::optional<double> low, high;
    std::string text;
    bool equal;
  };
  // A missing value prints as nothing but the separator stays. Two missing values count as equal,
  // while one missing value against 2.5 counts as different.
  const Case cases[] = {
      {std::nullopt, std::nullopt, " - ", true},
      {2.5, std::nullopt, "2.5 - ", false},
      {std::nullopt, 2.5, " - 2.5", false},
      {2.5, 2.5, "2.5 - 2.5", true},
      {1, 3.75, "1 - 3.75", false},
  };
  for (const auto& c : cases) {
    DetailRecord record;
    record.OptionalValue1 = c.low;
    record.OptionalValue2 = c.high;
    EXPECT_EQ(record.RangeText(), c.text);
    EXPECT_EQ(record.RangeMarker(), c.equal ? *TextResourceSet2::RangeEqualText()
                                            : *TextResourceSet2::RangeDifferentText())
        << c.text;
  }
}

}  // namespace
}  // namespace velkaro
