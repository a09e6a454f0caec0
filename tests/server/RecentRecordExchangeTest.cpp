/*
 * Runs the exchange of recent records between a local database and the development server: unsent
 * counter rows go up, the server's window of records is merged into the local table, and old rows
 * are purged. Tests prepare rows and server answers, call Exchange, then look at the request log,
 * the tables and the captured warnings. A virtual clock at ReferenceTime makes row ages and the
 * window's bounds exact, so comparisons need no tolerance.
 */
#include "server/RecentRecordExchange.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/core/Clock.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/sql/TableQuery.h"
#include "server/QueryDateText.h"
#include "server/ServerJsonSettings.h"
#include "server/SyncCoordinator.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::core::DateTime;
using platform::core::TimeSpan;

// The server's window replaced by the records of the case, against the device's own database.
class RecentRecordExchangeTest : public testing::DevServerFixture {
 protected:
  devserver::DevServerOptions ServerOptions() const override {
    devserver::DevServerOptions options = DefaultOptions();
    options.KeepRequestLog = true;
    return options;
  }
  void SetUp() override {
    // The clock and the sink go in before the server fixture starts, so its start already runs
    // under both. They are process-wide, and TearDown takes them out again after the server
    // fixture is done.
    clock_ = platform::async::VirtualClock::Install(ReferenceTime.Ticks());
    platform::locator::LogManager::Instance()->SetSink(logs_);
    DevServerFixture::SetUp();
    db_ = LocalDatabase::OpenChecked(folder_.Path() / "local.db3");
  }
  void TearDown() override {
    DevServerFixture::TearDown();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
    platform::core::SetCurrentClock(nullptr);
  }

  void Exchange(bool rethrow = false) {
    Wait(SyncCoordinator::SyncRecentRecords(*db_, serverProvider, rethrow));
  }
  // The fault replaces the server's answer to the window request with this body, written with the
  // server's own JSON settings so that the client reads it like a real reply.
  void ServeWindow(const std::vector<DataRecord07>& window) {
    server->Fault("Operation30",
                  {.Body = platform::json::JsonSerializer(ServerJsonSettings()).Serialize(window)});
  }
  // Insert puts the new key into row.Id, so the returned copy can be used to find the row in
  // Counters().
  CounterRecord Counter(int32_t number, TimeSpan age, bool sent) {
    CounterRecord row{0, number, 20, 30, ReferenceTime - age, sent};
    db_->Insert(row);
    return row;
  }
  std::map<int64_t, CounterRecord> Counters() const {
    std::map<int64_t, CounterRecord> rows;
    for (const auto& row : db_->Table<CounterRecord>().ToList()) rows.emplace(row.Id, row);
    return rows;
  }
  std::map<int32_t, DataRecord24> WindowRows() const {
    std::map<int32_t, DataRecord24> rows;
    for (const auto& row : db_->Table<DataRecord24>().ToList()) rows.emplace(row.Number1, row);
    return rows;
  }
  std::vector<devserver::RequestLogEntry> Requests(const std::string& operation) const {
    std::vector<devserver::RequestLogEntry> found;
    for (const auto& entry : server->RequestLog()) {
      if (entry.Operation == operation) found.push_back(entry);
    }
    return found;
  }
  size_t Warnings() const {
    size_t count = 0;
    for (const auto& record : logs_->Records()) {
      // Matches the whole message, so a change of its wording has to be made here too.
      if (record.Text == "The recent records could not be exchanged.") ++count;
    }
    return count;
  }

  std::shared_ptr<platform::async::VirtualClock> clock_;
  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
  platform::ios::tests::TempFolder folder_;
  std::unique_ptr<platform::sql::Connection> db_;
};

TEST_F(RecentRecordExchangeTest, UploadsUnsentRowsOnceAndPurgesSentOnesAfterAWeek) {
  const TimeSpan week = RecentRecordExchange::PurgeAge;
  const auto recent = Counter(1, TimeSpan::FromHours(1), false);
  // A row with number 0 is neither sent nor kept: it is absent from the two uploaded items and
  // from the three rows left.
  Counter(0, TimeSpan::FromHours(1), false);
  // Being unsent, this row is uploaded in spite of its age. That marks it sent, and the purge
  // later in the same exchange removes it, since age counts from the row's date and not from the
  // upload.
  const auto oldUnsent = Counter(2, TimeSpan::FromDays(8), false);
  Counter(3, TimeSpan::FromDays(8), true);
  // A row exactly PurgeAge old stays; only older ones are purged.
  const auto atCutoff = Counter(4, week, true);
  const auto sent = Counter(5, TimeSpan::FromDays(1), true);
  Exchange();

  const auto uploads = Requests("Operation31");
  ASSERT_EQ(uploads.size(), 1u);
  const auto body = boost::json::parse(uploads[0].Body).as_array();
  ASSERT_EQ(body.size(), 2u);
  for (const auto& item : body) {
    std::set<std::string> members;
    for (const auto& member : item.as_object()) members.insert(std::string(member.key()));
    // The exact set of members shows that the row's local Id is not sent.
    EXPECT_EQ(members, (std::set<std::string>{"number1", "number2", "number3", "date", "flag"}));
  }
  EXPECT_EQ(body[0].at("number1").as_int64(), 1);
  EXPECT_EQ(body[1].at("number1").as_int64(), 2);
  auto rows = Counters();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows.at(recent.Id).Flag);
  EXPECT_TRUE(rows.contains(atCutoff.Id));
  EXPECT_TRUE(rows.contains(sent.Id));
  EXPECT_FALSE(rows.contains(oldUnsent.Id));

  // With nothing left to send an empty list goes up, and the rows stay as they are.
  Exchange();
  ASSERT_EQ(Requests("Operation31").size(), 2u);
  EXPECT_EQ(Requests("Operation31")[1].Body, "[]");
  EXPECT_EQ(Counters().size(), 3u);
  EXPECT_EQ(server->CounterUploads().size(), 2u);
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RecentRecordExchangeTest, MergesTheWindowByKeyWithTheFirstRecordOfAKey) {
  const DateTime slot = ReferenceTime + TimeSpan::FromHours(1);
  DataRecord24 known;
  known.Number1 = 6;
  known.Date = ReferenceTime - TimeSpan::FromDays(10);
  known.Ref1 = "before";
  db_->InsertOrReplace(known);
  // Has the same old date as the purged row below but no flag, so it outlives the purge.
  DataRecord24 unmarked = known;
  unmarked.Number1 = 8;
  db_->InsertOrReplace(unmarked);
  // Flagged and ten days old, which together make the purge take it. Row 5 also ends up flagged,
  // but its date is recent and it stays.
  DataRecord24 purged = known;
  purged.Number1 = 9;
  purged.Flag = true;
  db_->InsertOrReplace(purged);

  // Without an OptionalNumber there is no key to merge by, so this record leaves no row.
  DataRecord07 unkeyed;
  unkeyed.Ref1 = "no key";
  DataRecord07 first;
  first.OptionalNumber = 5;
  first.Optional1 = slot;
  first.Ref1 = "first";
  // Shares key 5 with the record before it and is ignored, as the first of a key wins.
  DataRecord07 second = first;
  second.Ref1 = "second";
  // Optional1 is left unset on purpose: the merge then writes MissingDateDefault over the known
  // row's date instead of keeping the old one. Optional2 arrives in the row's Optional1, and
  // Number in Number2.
  DataRecord07 update;
  update.OptionalNumber = 6;
  update.Optional2 = slot;
  update.Number = 4;
  update.Ref1 = "after";
  update.Ref2 = "planned";
  update.Ref3 = "three";
  ServeWindow({unkeyed, first, second, update});
  Exchange();

  const auto window = Requests("Operation30");
  ASSERT_EQ(window.size(), 1u);
  using Query = std::vector<std::pair<std::string, std::string>>;
  // The window reaches eight hours to either side of the clock's time.
  EXPECT_EQ(window[0].Query,
            (Query{{"from", QueryDateText(ReferenceTime - TimeSpan::FromHours(8))},
                   {"to", QueryDateText(ReferenceTime + TimeSpan::FromHours(8))}}));
  const auto rows = WindowRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at(5).Ref1, "first");
  EXPECT_EQ(rows.at(5).Date, slot);
  EXPECT_TRUE(rows.at(5).Flag);
  const DataRecord24& updated = rows.at(6);
  EXPECT_EQ(updated.Date, RecentRecordExchange::MissingDateDefault);
  EXPECT_EQ(updated.Optional1, slot);
  EXPECT_EQ(updated.Number2, 4);
  EXPECT_EQ(updated.Ref1, "after");
  EXPECT_EQ(updated.Ref2, "planned");
  EXPECT_EQ(updated.Ref3, "three");
  EXPECT_FALSE(updated.Flag);
  EXPECT_EQ(rows.at(8).Ref1, "before");
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(RecentRecordExchangeTest, AFailingPartIsLoggedAndPassedOnOnlyWhenAsked) {
  const auto unsent = Counter(1, TimeSpan::FromHours(1), false);
  DataRecord07 record;
  record.OptionalNumber = 5;
  record.Optional1 = ReferenceTime;

  // A failed upload leaves the rows unsent; the window still comes.
  server->Fault("Operation31", {.Status = 500});
  ServeWindow({record});
  Exchange();
  EXPECT_FALSE(Counters().at(unsent.Id).Flag);
  EXPECT_EQ(WindowRows().size(), 1u);
  // One warning for the failed upload; the exchange itself does not throw, because rethrow is
  // false.
  EXPECT_EQ(Warnings(), 1u);

  // A failed window merges nothing and still purges.
  db_->DeleteAll<DataRecord24>();
  Counter(2, TimeSpan::FromDays(8), true);
  server->Fault("Operation30", {.Status = 500});
  Exchange();
  EXPECT_TRUE(WindowRows().empty());
  EXPECT_EQ(Counters().size(), 1u);
  // The fault on the upload served one request only, so this exchange sent the row that had failed
  // before.
  EXPECT_TRUE(Counters().at(unsent.Id).Flag);
  EXPECT_EQ(Warnings(), 2u);

  // Passed on, a failed upload ends the exchange before the window.
  Counter(3, TimeSpan::FromHours(1), false);
  server->Fault("Operation31", {.Status = 500});
  // Counted before the call, so that an equal count afterwards shows no window was asked for.
  const size_t windows = Requests("Operation30").size();
  EXPECT_THROW(Exchange(true), platform::net::ApiError);
  EXPECT_EQ(Requests("Operation30").size(), windows);
  // The failure is logged even when it is also passed on.
  EXPECT_EQ(Warnings(), 3u);
}

}  // namespace
}  // namespace velkaro::test
