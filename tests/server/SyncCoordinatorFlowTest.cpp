/*
 * Runs a synchronisation against the development server for each row of FlowCases and checks which
 * start date it sends, which operations it uses and which date it leaves for the next run. A case
 * first arranges faults or a restarted server, then the workspace is opened, and only then is the
 * coordinator made, so the command alone causes the downloads that are counted. The evidence comes
 * from the server's request log and the captured log lines. A separate test covers a stored start
 * date that cannot be read.
 */
#include "server/SyncCoordinatorFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cache/ObjectCache.h"
#include "platform/json/JsonSerializer.h"
#include "server/PagedSyncService.h"
#include "server/QueryDateText.h"
#include "server/ServerJsonSettings.h"
#include "server/database/LastSyncEntry.h"
#include "server/records/PageEnvelope.h"
#include "settings/AppObjectCache.h"
#include "tests/server/SyncFixture.h"
#include "tests/support/CaseName.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::core::DateTime;
using platform::core::DateTimeKind;

const DateTime kJune2(2024, 6, 2, 0, 0, 0, 0, DateTimeKind::Utc);
// Earlier than kJune2, so taking it over as the next start date would move that date backwards.
const DateTime kMay1(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// Wraps one item in a page envelope and writes it with the server's JSON settings, giving a body
// that a fault can return in place of the server's own page.
template <class T>
std::string PageOf(T item) {
  PageEnvelope<T> page{1, 1, PagedSyncService::PageSize, {std::move(item)}};
  return platform::json::JsonSerializer(ServerJsonSettings()).Serialize(page);
}

// Needed ahead of its definition because the two types name each other: Arrange takes the fixture,
// and the fixture's parameter is a FlowCase.
class SyncCoordinatorFlowTest;

struct FlowCase {
  const char* Name;
  // None leaves the cache without a start date, as before a first run.
  std::optional<DateTime> Stored;
  std::function<void(SyncCoordinatorFlowTest&)> Arrange;
  // The since text of both change downloads; none: both collections come whole.
  std::optional<std::string> Since;
  // The start date stored afterwards; none: the latest change date the server serves.
  std::optional<DateTime> Next;
  // How many times the run logs that a download failed and is tried again.
  size_t RetryLines;
  bool Exchanged;
};

// Its name, as the test's name holds it, in place of the case's bytes.
void PrintTo(const FlowCase& flow, std::ostream* out) { *out << flow.Name; }

// The public members open up what SyncFixture keeps protected, because the Arrange functions are
// plain lambdas outside the class.
class SyncCoordinatorFlowTest : public SyncFixture, public ::testing::WithParamInterface<FlowCase> {
 public:
  devserver::DevServer& Server() { return *server; }
  using SyncFixture::ServerOptions;
  void Restart(devserver::DevServerOptions options) { RestartServer(std::move(options)); }

 protected:
  // The latest change date among the entities and events the server serves.
  DateTime LatestServedChange() {
    // Starting from the default keeps the result at 2000 or later even when no record has a date.
    DateTime latest = SyncCoordinatorFlow::DefaultStartDate;
    for (const auto& entity : Wait(PagedSyncService::DownloadAllPagesA(Api()))) {
      if (entity.Date12) latest = std::max(latest, *entity.Date12);
    }
    for (const auto& event : Wait(PagedSyncService::DownloadAllPagesC(Api()))) {
      if (event.Date2) latest = std::max(latest, *event.Date2);
    }
    return latest;
  }

  // Gives one element per request of the operation, empty if the request had no since value.
  // Comparing with a list of one element therefore checks the number of requests too.
  std::vector<std::optional<std::string>> SinceTexts(const std::string& operation) const {
    std::vector<std::optional<std::string>> texts;
    for (const auto& entry : server->RequestLog()) {
      if (entry.Operation != operation) continue;
      std::optional<std::string> since;
      for (const auto& [name, value] : entry.Query) {
        if (name == "since") since = value;
      }
      texts.push_back(since);
    }
    return texts;
  }
};

// One entity and its event in place of the server's changes (or whole lists), dated or not.
void ServeOne(SyncCoordinatorFlowTest& fixture, std::optional<DateTime> date, bool changes) {
  MainEntityRecord entity;
  entity.Number1 = 1;
  entity.State = 1;
  entity.Date12 = date;
  EventRecord event;
  event.Ref1 = "EV-000001";
  event.Number1 = 1;
  event.Date2 = date;
  // The flag has to fit the case: with a stored date the run asks for changes, Operation05 and
  // Operation10; without one it asks for the whole lists, Operation02 and Operation09.
  fixture.Server().Fault(changes ? "Operation05" : "Operation02", {.Body = PageOf(entity)});
  fixture.Server().Fault(changes ? "Operation10" : "Operation09", {.Body = PageOf(event)});
}

// Made once the tests run, as they take constants of other files.
std::vector<FlowCase> FlowCases() {
  // With 1 March 1999 stored, the request carries 2000-01-01. With June 2 stored, records dated
  // May 1 or not at all leave June 2 in place, so the date never moves back in these cases. With
  // nothing stored and no dates served, the default of 2000 is written.
  return {
      {"a stored date before 2000 is raised to 2000",
       DateTime(1999, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc), [](SyncCoordinatorFlowTest&) {},
       "2000-01-01T00:00:00.0000000Z", std::nullopt, 0, true},
      {"changes older than the start date keep it", kJune2,
       [](SyncCoordinatorFlowTest& f) { ServeOne(f, kMay1, true); }, QueryDateText(kJune2), kJune2,
       0, true},
      {"changes without dates keep it", kJune2,
       [](SyncCoordinatorFlowTest& f) { ServeOne(f, std::nullopt, true); }, QueryDateText(kJune2),
       kJune2, 0, true},
      {"a first run without dates starts the next from 2000", std::nullopt,
       [](SyncCoordinatorFlowTest& f) { ServeOne(f, std::nullopt, false); }, std::nullopt,
       SyncCoordinatorFlow::DefaultStartDate, 0, true},
      {"two failures and a success finish with two retries", std::nullopt,
       [](SyncCoordinatorFlowTest& f) {
         // The first two requests get status 503 and the third succeeds, hence two retry lines and
         // a run that still returns true.
         f.Server().Fault("Operation06", {.Count = 2, .Status = 503});
       },
       std::nullopt, std::nullopt, 2, true},
      {"without the service-action right nothing is exchanged", std::nullopt,
       [](SyncCoordinatorFlowTest& f) {
         devserver::DevServerOptions options = f.ServerOptions();
         // Replaces the whole list of rights, so the one the exchange needs is absent. The
         // downloads go on and the start date still advances.
         options.Rights = std::vector<std::string>{"StatusCounts"};
         f.Restart(std::move(options));
       },
       std::nullopt, std::nullopt, 0, false},
  };
}

TEST_P(SyncCoordinatorFlowTest, TakesItsStartDateAndDownloadsAsTheCaseSays) {
  const FlowCase& c = GetParam();
  // Comes before the workspace is opened, because Restart makes the service and the current
  // context anew.
  GetParam().Arrange(*this);
  OpenWorkspace();
  if (c.Stored) StoreStartDate(*c.Stored);
  coordinator = MakeCoordinator();
  EXPECT_TRUE(Drive(Execute(coordinator->SyncCommand())));

  // Copied before LatestServedChange sends whole downloads of its own, which would otherwise raise
  // the counts.
  const auto operations = Operations();
  const auto count = [&](const char* operation) {
    return std::count(operations.begin(), operations.end(), operation);
  };
  if (c.Since) {
    EXPECT_EQ(SinceTexts("Operation05"), std::vector<std::optional<std::string>>{c.Since});
    EXPECT_EQ(SinceTexts("Operation10"), std::vector<std::optional<std::string>>{c.Since});
    EXPECT_EQ(count("Operation02") + count("Operation09"), 0);
  } else {
    EXPECT_EQ(count("Operation05") + count("Operation10"), 0);
    EXPECT_EQ(count("Operation02"), 1);
    EXPECT_EQ(count("Operation09"), 1);
  }
  // The argument of value_or is evaluated even when the case names a date, so the extra downloads
  // happen in every case.
  EXPECT_EQ(StoredStartDate(), c.Next.value_or(LatestServedChange()));
  EXPECT_EQ(Lines("A download failed; it is tried again.").size(), c.RetryLines);
  EXPECT_EQ(count("Operation30") + count("Operation31") == 2, c.Exchanged);
}

// Shares the parameterised fixture but has no parameter, so GetParam must not be called here.
TEST_F(SyncCoordinatorFlowTest, AnUnreadableStartDateMakesAFullDownloadAndALogLine) {
  OpenWorkspace();
  AppObjectCache::EnsureInitialized();
  // A string is stored where the run reads a date. The entry exists but fails to convert, which is
  // a different path from a missing key; the run then leaves a readable date behind.
  Wait(platform::cache::ObjectCache::UserAccount().Insert(std::string(LastSyncEntry::Key),
                                                          std::string("not a date")));
  coordinator = MakeCoordinator();
  EXPECT_TRUE(Drive(Execute(coordinator->SyncCommand())));

  const auto operations = Operations();
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "Operation02"), 1);
  EXPECT_EQ(std::count(operations.begin(), operations.end(), "Operation05"), 0);
  EXPECT_EQ(Lines("The start date could not be read").size(), 1u);
  EXPECT_EQ(StoredStartDate(), LatestServedChange());
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique, so the sentences pass through CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, SyncCoordinatorFlowTest, ::testing::ValuesIn(FlowCases()),
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

}  // namespace
}  // namespace velkaro::test
