/*
 * Checks ParameterCache against a real local database: rows of group, name and value go into the
 * FlattenedRow table, and a lookup must answer the stored value or the caller's default. The
 * fixture opens the database and empties the table before a test, and creates the table again
 * afterwards because one test drops it. A lookup reloads the map from the table, while
 * LoadParameters(false) is content with the map already loaded. The last test runs lookups on four
 * threads at once, which all replace and read that shared map.
 */
#include "util/ParameterCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sql/SqlError.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro {
namespace {

using platform::sql::SqlError;

class ParameterCacheTest : public ::testing::Test {
 protected:
  // The database has to be open before the connection is used. Emptying the table also needs the
  // table to exist, which TearDown ensures for the next test.
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
  }
  // Runs after tests that kept their table too, so creating a table that already exists has to be
  // harmless.
  void TearDown() override { LocalDatabase::Connection().CreateTable<FlattenedRow>(); }

  static void Store(const std::vector<FlattenedRow>& rows) {
    LocalDatabase::Connection().InsertAll(rows);
  }
};

struct LookupCase {
  const char* Name;
  std::vector<FlattenedRow> Rows;
  ParameterGroup Group;
  ParameterId Id;
  double Default;
  double Expected;
};

TEST_F(ParameterCacheTest, AnswersTheStoredValueOfExactlyThatPairElseTheDefault) {
  // The default differs from the expected value wherever a row should answer, so the two outcomes
  // can't be confused. A stored 0 beats the default 80, so zero does not count as missing. Of two
  // rows for the same pair the later wins, 40 over 30. The id 6999 has no enumerator, so its
  // digits serve as the name to look for.
  const LookupCase cases[] = {
      {"empty table", {}, ParameterGroup::Standard, ParameterId::ElapsedDaysLimit, 266, 266},
      {"empty table, default -1", {}, ParameterGroup::Standard, ParameterId::Value6023, -1, -1},
      {"stored",
       {{"Standard", "DayCountLimit", 30}},
       ParameterGroup::Standard,
       ParameterId::DayCountLimit,
       21,
       30},
      {"group in another case",
       {{"standard", "DayCountLimit", 30}},
       ParameterGroup::Standard,
       ParameterId::DayCountLimit,
       21,
       21},
      {"name in another case",
       {{"Standard", "DAYCOUNTLIMIT", 30}},
       ParameterGroup::Standard,
       ParameterId::DayCountLimit,
       21,
       21},
      {"extended row, standard lookup",
       {{"Extended", "Value6500", 5}},
       ParameterGroup::Standard,
       ParameterId::Value6500,
       -1,
       -1},
      {"standard row, extended lookup",
       {{"Standard", "Value6500", 5}},
       ParameterGroup::Extended,
       ParameterId::Value6500,
       -1,
       -1},
      {"extended row, extended lookup",
       {{"Extended", "Value6500", 5}},
       ParameterGroup::Extended,
       ParameterId::Value6500,
       -1,
       5},
      {"the later of two rows",
       {{"Standard", "DayCountLimit", 30}, {"Standard", "DayCountLimit", 40}},
       ParameterGroup::Standard,
       ParameterId::DayCountLimit,
       21,
       40},
      {"zero as stored",
       {{"Standard", "TrendOffset", 0}},
       ParameterGroup::Standard,
       ParameterId::TrendOffset,
       80,
       0},
      {"negative as stored",
       {{"Standard", "TrendScale", -50}},
       ParameterGroup::Standard,
       ParameterId::TrendScale,
       -60,
       -50},
      {"unknown names and rows without names",
       {{"Standard", "NoSuchParameter", 1},
        {std::nullopt, "DayCountLimit", 2},
        {"Standard", std::nullopt, 3}},
       ParameterGroup::Standard,
       ParameterId::DayCountLimit,
       21,
       21},
      {"an id without member by its digits",
       {{"Standard", "6999", 7}},
       ParameterGroup::Standard,
       static_cast<ParameterId>(6999),
       1,
       7},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // SetUp clears the table once per test, not per case. Without this line the 30 of "stored"
    // would still be there for the cases that expect 21.
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
    Store(c.Rows);
    EXPECT_EQ(ParameterCache::GetParameter(c.Group, c.Id, c.Default), c.Expected);
  }
}

TEST_F(ParameterCacheTest, EveryLookupReadsTheTableAgain) {
  Store({{"Standard", "DayCountLimit", 30}});
  EXPECT_EQ(ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountLimit, 21),
            30);
  LocalDatabase::Connection().DeleteAll<FlattenedRow>();
  // No reload is requested between the change and the lookup. An answer of 30 would mean that the
  // map of the first lookup was used again.
  Store({{"Standard", "DayCountLimit", 35}});
  EXPECT_EQ(ParameterCache::GetParameterByName("Standard", "DayCountLimit", 21), 35);
  LocalDatabase::Connection().DeleteAll<FlattenedRow>();
  EXPECT_EQ(ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountLimit, 21),
            21);
}

TEST_F(ParameterCacheTest, OnlyAReloadReadsAndAFailedReadReachesTheCaller) {
  // Makes a map current, so that the later calls with false have something to keep.
  ParameterCache::LoadParameters(true);
  // With the table gone a read must throw, so a call that does not throw has not read.
  LocalDatabase::Connection().DropTable<FlattenedRow>();
  EXPECT_NO_THROW(ParameterCache::LoadParameters(false));
  EXPECT_THROW(ParameterCache::LoadParameters(true), SqlError);
  // A failed read is not treated as a missing parameter: the caller gets the error, not the
  // default 21.
  EXPECT_THROW(
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountLimit, 21),
      SqlError);
  // The failed reads left the map that was current.
  EXPECT_NO_THROW(ParameterCache::LoadParameters(false));
}

TEST_F(ParameterCacheTest, LookupsOnSeveralThreadsAlwaysSeeAWholeMap) {
  std::vector<FlattenedRow> rows;
  for (int i = 0; i < 50; ++i) rows.push_back({"Standard", "Other" + std::to_string(i), 1});
  // Stored after 50 other rows, so a lookup that saw a map still being filled could miss it and
  // answer 21.
  rows.push_back({"Standard", "DayCountLimit", 30});
  Store(rows);
  std::atomic<int> misses = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The lambda uses the test's locals by reference, so the threads must be joined before those
    // go out of scope. The counter is atomic because the four threads share it.
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        if (ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountLimit,
                                         21) != 30) {
          ++misses;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace velkaro
