/*
 * Checks the sign that SharedHelpers::CompareRecords gives for two records in each sort mode. A
 * table of setters, indexed by mode, fills the compared member with a smaller or a larger value,
 * and one loop runs the same checks over it. Mode 2 sorts the other way round by a related
 * record's date, so it has a test of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "server/records/DetailRecord.h"
#include "util/SharedHelpers.h"

namespace velkaro {
namespace {

using platform::core::DateTime;

// Without a date this still gives a record, so a test can tell an undated relation from a missing
// one.
std::shared_ptr<const DetailRecord> Related(std::optional<DateTime> date) {
  auto detail = std::make_shared<DetailRecord>();
  detail->Optional1 = date;
  return detail;
}

TEST(CompareRecordsTest, EachModeComparesItsMemberAbsentFirst) {
  using Setter = std::function<void(MainEntityRecord&, bool larger)>;
  const auto date = [](bool larger) { return DateTime(2024, 3, larger ? 9 : 8); };
  // The position in the table is the mode, so the order matters. The values are picked to catch
  // wrong comparisons: 10 would sort before 9 as text, and an absent number taken for 0 would sort
  // after -4.
  const Setter setters[] = {
      [](MainEntityRecord& r, bool larger) { r.OptionalNumber1 = larger ? 10 : 9; },
      // A marked letter beside its base letter, as the culture sorts.
      [](MainEntityRecord& r, bool larger) { r.Ref7 = larger ? "b" : "Ä"; },
      nullptr,  // mode 2 below
      [](MainEntityRecord& r, bool larger) {
        r.Kind = larger ? EntityKind::Reference : EntityKind::Standard;
      },
      [](MainEntityRecord& r, bool larger) { r.OptionalNumber2 = larger ? 0 : -4; },
      [&](MainEntityRecord& r, bool larger) { r.Date1 = date(larger); },
      [&](MainEntityRecord& r, bool larger) { r.Date6 = date(larger); },
      [&](MainEntityRecord& r, bool larger) { r.Date9 = date(larger); },
      [&](MainEntityRecord& r, bool larger) { r.Date10 = date(larger); },
      [&](MainEntityRecord& r, bool larger) { r.Date11 = date(larger); },
      [&](MainEntityRecord& r, bool larger) { r.Date8 = date(larger); },
  };
  for (int mode = 0; mode <= 10; ++mode) {
    if (!setters[mode]) continue;
    MainEntityRecord small, large, other;
    const MainEntityRecord absent;
    setters[mode](small, false);
    setters[mode](large, true);
    // A record that differs only in every other member compares equal.
    for (int m = 0; m <= 10; ++m) {
      // This record holds larger values everywhere but in the compared member, so a tie broken by
      // another member would show up below.
      if (m != mode && setters[m]) setters[m](other, true);
    }
    EXPECT_EQ(SharedHelpers::CompareRecords(small, large, mode), -1) << mode;
    EXPECT_EQ(SharedHelpers::CompareRecords(large, small, mode), 1) << mode;
    EXPECT_EQ(SharedHelpers::CompareRecords(small, small, mode), 0) << mode;
    // Mode 3 compares Kind, which is left out of the checks for an absent member.
    if (mode != 3) {
      EXPECT_EQ(SharedHelpers::CompareRecords(absent, small, mode), -1) << mode;
      EXPECT_EQ(SharedHelpers::CompareRecords(absent, other, mode), 0) << mode;
    }
  }
}

TEST(CompareRecordsTest, RelatedDatesComeNewestFirstAndRecordsWithoutOneLast) {
  MainEntityRecord newer, older, undated, unrelated;
  newer.Ref8 = Related(DateTime(2024, 3, 9));
  older.Ref8 = Related(DateTime(2024, 3, 8));
  undated.Ref8 = Related(std::nullopt);
  EXPECT_EQ(SharedHelpers::CompareRecords(newer, older, 2), -1);
  EXPECT_EQ(SharedHelpers::CompareRecords(older, newer, 2), 1);
  EXPECT_EQ(SharedHelpers::CompareRecords(older, unrelated, 2), -1);
  EXPECT_EQ(SharedHelpers::CompareRecords(unrelated, newer, 2), 1);
  // A related record without a date ranks the same as no related record, and both come after dated
  // ones.
  EXPECT_EQ(SharedHelpers::CompareRecords(undated, unrelated, 2), 0);
}

TEST(CompareRecordsTest, ModesOutsideTheTableGiveZero) {
  MainEntityRecord a, b;
  a.OptionalNumber1 = 1;
  b.OptionalNumber1 = 2;
  a.Date8 = DateTime(2024, 1, 1);
  // The records differ in the members of modes 0 and 10, so moving -1 or 11 to the nearest mode
  // would give -1 or 1 instead of 0.
  for (const int mode : {11, -1, 1000}) {
    EXPECT_EQ(SharedHelpers::CompareRecords(a, b, mode), 0) << mode;
  }
}

}  // namespace
}  // namespace velkaro
