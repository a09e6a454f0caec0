/*
 * Runs the development server inside the test process and checks it from outside, through raw
 * requests and through the app's own API client and paged downloads. Tests share the fixture's
 * server and replace it with StartServer when they need other options, so tokens and clients are
 * taken after that call. Server-side effects are read back through calls such as Registrations and
 * RequestLog, or through a capturing log sink. That sink is installed on the process-wide
 * LogManager, so a test that sets one takes it out again.
 */
#include "tools/devserver/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "RawRequests.h"
#include "platform/async/Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Enum.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "server/PagedSyncService.h"
#include "server/QueryDateText.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerFixture.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/ParameterCache.h"

namespace velkaro::devserver::test {
namespace {

using platform::async::Wait;
using platform::core::DateTime;
using platform::core::TimeSpan;
using platform::net::HttpMethod;

// The server's request lines once there are count of them: each is written just after its reply
// has gone out, so the client may see the reply first.
std::vector<std::string> RequestLines(const platform::locator::CapturingSink& logs, size_t count,
                                      std::string_view prefix = "") {
  // Ten seconds bound the wait. When they run out, the lines found so far are returned rather than
  // an error, so callers must check the size themselves.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    // The list is built afresh on each pass, because Records is read from its start every time;
    // keeping it between passes would count the same line repeatedly.
    std::vector<std::string> lines;
    for (const auto& record : logs.Records()) {
      if (record.LoggerName == "DevServer" && record.Text.starts_with(prefix)) {
        lines.push_back(record.Text);
      }
    }
    if (lines.size() >= count || std::chrono::steady_clock::now() > giveUp) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class DevServerTest : public velkaro::testing::DevServerFixture {
 protected:
  // The bodies of replies that depend on the data alone.
  std::vector<std::string> Bodies(const DevServer& served) {
    // Each server is asked with a token of its own. Both dates derive from ReferenceTime and not
    // from the current time, so two servers get identical query strings and their bodies can be
    // compared byte for byte.
    const std::string token = SignIn(served, UserName, Password);
    const std::string from = QueryDateText(ReferenceTime - TimeSpan::FromDays(2));
    const std::string to = QueryDateText(ReferenceTime);
    std::vector<std::string> bodies;
    // Callers pick replies by position in this list: 0 is the second page of entities and 7 is the
    // series of entity 4. A target added in the middle shifts those positions.
    for (const std::string& target :
         {std::string("/entities?page=2&pageSize=7"), std::string("/events?page=1&pageSize=5000"),
          std::string("/details?page=1&pageSize=3"), std::string("/subjects/labels"),
          std::string("/parameters"), std::string("/rights"), std::string("/workspaces"),
          "/entities/4/series?from=" + from + "&to=" + to,
          "/subjects/1003/measurements?from=" + from + "&to=" + to,
          "/entities/5/statuses?from=" + from + "&to=" + to}) {
      const RawReply reply = Send(served, HttpMethod::Get, target, token);
      EXPECT_EQ(reply.Status, 200) << target;
      bodies.push_back(reply.Body);
    }
    return bodies;
  }

  // Changes the record count alone; callers adjust further fields on the returned copy before they
  // start a server with it.
  static DevServerOptions WithRecords(int32_t records) {
    DevServerOptions options = DefaultOptions();
    options.Records = records;
    return options;
  }
};

// Two servers with equal options must agree on all ten bodies. With another seed just two are
// required to differ, the entity page and the series, since replies such as the rights need not
// depend on the seed.
TEST_F(DevServerTest, TheSameFlagsServeTheSameBytesAndAnotherSeedOthers) {
  const auto first = Bodies(*server);
  DevServer twin(DefaultOptions());
  // Each server has its own CA certificate, so it must be trusted before the first request to it,
  // the sign-in inside Bodies.
  trusted.Trust(twin.CaCertificatePem());
  EXPECT_EQ(Bodies(twin), first);

  DevServerOptions reseeded = DefaultOptions();
  reseeded.Seed = 2;
  DevServer other(reseeded);
  trusted.Trust(other.CaCertificatePem());
  const auto others = Bodies(other);
  EXPECT_NE(others[0], first[0]);
  EXPECT_NE(others[7], first[7]);
  // Comes while twin and other still exist; both are destroyed when the test body ends.
  trusted.DropConnections();
}

TEST_F(DevServerTest, EveryOperationNeedsAValidTokenThatExpiresOnTheClock) {
  // With the clock overridden, an hour passes by calling Advance, and the expiry can be tested to
  // the second.
  platform::core::testing::TimeOverride time;
  time.Clock().SetUtcNow(ReferenceTime);
  const std::string token = SignIn(*server, UserName, Password);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/rights", token).Status, 200);

  EXPECT_EQ(Send(*server, HttpMethod::Get, "/rights").Status, 401);
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/rights", std::string(64, '0')).Status, 401);
  // The limit is exclusive: a token is good 3599 seconds after sign-in and refused at exactly
  // 3600.
  time.Clock().Advance(TimeSpan::FromSeconds(3599));
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/rights", token).Status, 200);
  time.Clock().Advance(TimeSpan::FromSeconds(1));
  const RawReply expired = Send(*server, HttpMethod::Get, "/rights", token);
  EXPECT_EQ(expired.Status, 401);
  EXPECT_EQ(expired.Body, R"({"message":"A valid access token is needed."})");

  const std::string fresh = SignIn(*server, UserName, Password);
  // The clock has not moved since this sign-in, so the refusal that follows can come from the
  // revocation alone.
  server->RevokeTokens();
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/rights", fresh).Status, 401);
}

TEST_F(DevServerTest, LogsOneLinePerRequestWithoutSecretsAndKeepsAcknowledgements) {
  platform::ios::tests::TempFolder folder;
  DevServerOptions options = DefaultOptions();
  options.AcknowledgementsFile = folder.Path() / "acknowledgements.jsonl";
  StartServer(options);
  const auto logs = std::make_shared<platform::locator::CapturingSink>();
  // The sink goes in after StartServer, so the four requests below are meant to be the whole of
  // what the DevServer logger writes here.
  platform::locator::LogManager::Instance()->SetSink(logs);
  const std::string token = SignIn(*server, UserName, Password);
  // The date is invalid on purpose. The 400 shows that the value was read, and the log line must
  // still leave the query out.
  Send(*server, HttpMethod::Get, "/entities/changes?page=1&pageSize=5&since=secret-looking", token);
  Send(*server, HttpMethod::Post, "/private/acknowledgenotifications/device-1", std::nullopt,
       platform::net::HttpContent::Json(R"({"Notifications":[5]})"));
  // A number no double holds, and lines of its own: the body is kept as it came, on one line.
  Send(*server, HttpMethod::Post, "/private/acknowledgenotifications/device-1", std::nullopt,
       platform::net::HttpContent::Json("{\"Notifications\":\r\n[7001, 4E487]}"));
  const auto lines = RequestLines(*logs, 4);
  // Taken out before the assertions, because a failing ASSERT leaves the test at once and would
  // leave the sink installed.
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].starts_with("POST /velkaro.api/token 200 "));
  EXPECT_TRUE(lines[1].starts_with("GET /velkaro.api/entities/changes 400 "));
  EXPECT_TRUE(
      lines[2].starts_with("POST /velkaro.api/private/acknowledgenotifications/device-1 204 "));
  for (const std::string& line : lines) {
    // Request bodies count as secrets too: the word Notifications occurs in the posted JSON, while
    // the path has it in lower case inside a longer word.
    for (const std::string& secret : {token, std::string(Password), std::string("secret-looking"),
                                      std::string("Notifications")}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
  std::stringstream written;
  written << std::ifstream(*options.AcknowledgementsFile).rdbuf();
  EXPECT_EQ(written.str(),
            R"({"installationId":"device-1","body":{"Notifications":[5]}})"
            "\n"
            R"({"installationId":"device-1","body":{"Notifications":  [7001, 4E487]}})"
            "\n");
}

// Operation18 creates a registration and returns its id in TextOne, Operation19 updates it and
// Operation20 deletes it. DropRegistration removes it on the server's side, as if the server had
// forgotten the device.
TEST_F(DevServerTest, KeepsRegistrationsUntilDeletedOrDroppedAndLogsEachChange) {
  const auto logs = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(logs);
  const auto api = Api();
  CoreRecord record;
  record.TextTwo = "device-token";
  const CoreRecord created = Wait(api->Operation18(record));
  ASSERT_TRUE(created.TextOne);
  const std::string id = *created.TextOne;
  record.TextTwo = "new-token";
  Wait(api->Operation19(id, record));
  EXPECT_EQ(server->Registrations().at(id).TextTwo, "new-token");

  EXPECT_TRUE(server->DropRegistration(id));
  // A second drop finds nothing and says so by returning false; it must not add a log line either,
  // as the exact list at the end shows.
  EXPECT_FALSE(server->DropRegistration(id));
  EXPECT_TRUE(server->Registrations().empty());
  // Both calls start while this list is being built, before the first Wait. Neither may bring the
  // registration back: an update of an unknown id gets 404 and does not create one.
  for (const auto& forgotten : {api->Operation19(id, record), api->Operation20(id)}) {
    try {
      Wait(forgotten);
      ADD_FAILURE() << "a forgotten registration was answered";
    } catch (const platform::net::ApiError& error) {
      EXPECT_EQ(error.StatusCode(), 404);
    }
  }
  const CoreRecord again = Wait(api->Operation18(record));
  Wait(api->Operation20(again.TextOne));
  platform::locator::LogManager::Instance()->SetSink(nullptr);

  std::vector<std::string> changes;
  for (const auto& line : logs->Records()) {
    // Read without polling, unlike RequestLines, so the test relies on these lines being written
    // before the reply reaches the client.
    if (line.LoggerName == "ApiHandlers") changes.push_back(line.Text);
    // Both device tokens used above end in "-token", so this one search covers them, and it runs
    // over the lines of every logger.
    EXPECT_EQ(line.Text.find("-token"), std::string::npos) << line.Text;
  }
  // The list is exact and in order, so the two updates and deletions refused with 404 and the
  // failed second drop must leave no trace in it.
  EXPECT_EQ(changes,
            (std::vector<std::string>{
                "Registration " + id + " created", "Registration " + id + " updated",
                "Registration " + id + " dropped", "Registration " + *again.TextOne + " created",
                "Registration " + *again.TextOne + " deleted"}));
}

TEST_F(DevServerTest, OnlyItsUsersSignInAndOnlyToServedWorkspaces) {
  // The form is a list of pairs and not a map, which lets a case below send the same field twice.
  const auto token = [&](platform::net::FormFields form) {
    return Send(*server, HttpMethod::Post, "/token", std::nullopt,
                platform::net::HttpContent::FormUrlEncoded(form))
        .Status;
  };
  const platform::net::FormFields good = {
      {"grant_type", "password"}, {"username", UserName}, {"password", Password}};
  EXPECT_EQ(token(good), 200);
  auto withWorkspace = good;
  // The workspace field is optional, since the form without it was accepted above. It goes last so
  // that the next case can swap its value through back().
  withWorkspace.emplace_back("workspace", "workspace-south");
  EXPECT_EQ(token(withWorkspace), 200);
  withWorkspace.back().second = "workspace-elsewhere";
  EXPECT_EQ(token(withWorkspace), 401);
  // An unknown user and a wrong password get the same 401, whereas a form that is incomplete, of
  // another grant type or ambiguous gets 400.
  EXPECT_EQ(token({{"grant_type", "password"}, {"username", UserName}, {"password", "wrong"}}),
            401);
  EXPECT_EQ(token({{"grant_type", "password"}, {"username", "nobody"}, {"password", Password}}),
            401);
  EXPECT_EQ(token({{"grant_type", "password"}, {"username", UserName}}), 400);
  EXPECT_EQ(
      token({{"grant_type", "client_credentials"}, {"username", UserName}, {"password", Password}}),
      400);
  // The first username is a valid one, so the 400 shows that a repeated field is refused rather
  // than settled by taking the first value.
  auto repeated = good;
  repeated.emplace_back("username", "other");
  EXPECT_EQ(token(repeated), 400);

  // The fault switch of the token operation answers before the password is looked at.
  server->Fault("AuxOperation", {.Count = 2, .Status = 500});
  EXPECT_EQ(token(good), 500);
  EXPECT_EQ(token({{"grant_type", "password"}, {"username", UserName}, {"password", "wrong"}}),
            500);
  EXPECT_EQ(token(good), 200);

  Credentials replaced;
  replaced.Add("tester:new password");
  // Takes effect on the running server and replaces the set instead of adding to it: the old
  // password stops working at once. An entry is written as name, colon, password, and the password
  // may contain a space.
  server->ReplaceCredentials(replaced);
  EXPECT_EQ(token(good), 401);
  EXPECT_EQ(
      token({{"grant_type", "password"}, {"username", UserName}, {"password", "new password"}}),
      200);
}

TEST_F(DevServerTest, PagesHoldAtMostTheMaximumPageSizeAndTheDownloadGetsEveryRecord) {
  const auto logs = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(logs);
  struct Case {
    int32_t Records;
    size_t Requests;
  };
  // Each expected count is records / 1000 + 1 in whole numbers. 12345 records fill 12 pages and
  // leave 345 for a 13th, while 5000 fill 5 pages exactly and cost a sixth request to learn that
  // nothing follows.
  for (const auto& [records, requests] :
       {Case{0, 1}, Case{3, 1}, Case{5000, 6}, Case{10000, 11}, Case{12345, 13}}) {
    SCOPED_TRACE(records);
    DevServerOptions options = WithRecords(records);
    options.MaxPageSize = 1000;
    StartServer(options);
    // Drops the lines of the previous size, which would otherwise be counted again for this one.
    logs->Clear();
    const auto entities = Wait(PagedSyncService::DownloadAllPagesA(Api()));
    ASSERT_EQ(entities.size(), static_cast<size_t>(records));
    // Numbers must run from 1 without a gap, so a page fetched twice or skipped is caught even if
    // the total happens to be right.
    for (size_t i = 0; i < entities.size(); ++i)
      ASSERT_EQ(entities[i].Number1, static_cast<int>(i) + 1);
    // The prefix includes the status, which keeps sign-ins, refused requests and other paths out
    // of the count.
    EXPECT_EQ(RequestLines(*logs, requests, "GET /velkaro.api/entities 200").size(), requests);
  }
  platform::locator::LogManager::Instance()->SetSink(nullptr);
}

TEST_F(DevServerTest, TheChangesDownloadsSeeAnAdvanceAtOnce) {
  // Taken before the advance, so the downloads are empty until AdvanceRecords changes something;
  // the two empty results first prove that later records come from the advance.
  const DateTime since(platform::core::CurrentClock()->UtcNowTicks(),
                       platform::core::DateTimeKind::Utc);
  EXPECT_TRUE(Wait(PagedSyncService::DownloadAllPagesSinceA(Api(), since)).empty());
  const auto eventsBefore = Wait(PagedSyncService::DownloadAllPagesSinceC(Api(), since));
  EXPECT_TRUE(eventsBefore.empty());

  server->AdvanceRecords(7);
  const auto changed = Wait(PagedSyncService::DownloadAllPagesSinceA(Api(), since));
  ASSERT_EQ(changed.size(), 7u);
  std::set<int32_t> numbers;
  // An entity with Ref4 set is expected to bring one changed event along, so this tally is
  // compared with the size of the events download at the end.
  size_t keyed = 0;
  for (const auto& entity : changed) {
    numbers.insert(entity.Number1);
    if (entity.Ref4) ++keyed;
  }
  EXPECT_EQ(numbers, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(changed[4].State, 2);
  EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesSinceC(Api(), since)).size(), keyed);
}

// Each collection gets a size of its own where possible, so that a mixed-up option shows. The two
// whole-list downloads, D and E, both follow the number of subjects.
TEST_F(DevServerTest, ServesCollectionsOfTheChosenSizes) {
  DevServerOptions options = WithRecords(30);
  options.Events = 30;
  options.Details = 10;
  options.Subjects = 20;
  options.ParameterRows = 40;
  StartServer(options);
  const auto entities = Wait(PagedSyncService::DownloadAllPagesA(Api()));
  EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesC(Api())).size(), 30u);
  EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesB(Api())).size(), 10u);
  EXPECT_EQ(Wait(PagedSyncService::DownloadWholeListD(Api())).size(), 20u);
  const auto subjects = Wait(PagedSyncService::DownloadWholeListE(Api()));
  ASSERT_EQ(subjects.size(), 20u);
  // Names count from 1, so the last of 20 subjects, at index 19, is subject20.
  EXPECT_EQ(subjects[19].Ref1, "subject20");
  EXPECT_EQ(Wait(PagedSyncService::DownloadFlattenedRows(Api())).size(), 40u);
  const auto current =
      std::count_if(entities.begin(), entities.end(),
                    [](const MainEntityRecord& entity) { return entity.State == 1; });
  // More than two thirds of the 30 entities must have State 1; the exact share is left open.
  EXPECT_GT(current, 20);

  // Each entry spoils one field of a copy of the options just served, so the refusal is due to
  // that field. With 30 records, 31 events are one too many; subjects may not be zero, and 21
  // parameter rows are refused where 40 were accepted.
  const std::function<void(DevServerOptions&)> unservable[] = {
      [](DevServerOptions& o) { o.Events = 31; }, [](DevServerOptions& o) { o.Details = -1; },
      [](DevServerOptions& o) { o.Subjects = 0; },
      [](DevServerOptions& o) { o.ParameterRows = 21; }};
  for (const auto& change : unservable) {
    DevServerOptions refused = options;
    change(refused);
    // The check belongs to the constructor: bad options throw before there is a server to talk to.
    EXPECT_THROW(DevServer{refused}, platform::core::ArgumentError);
  }
}

TEST_F(DevServerTest, FaultsMeetTheRequestsOfTheirOperationThatTheyCount) {
  DevServerOptions options = DefaultOptions();
  options.KeepRequestLog = true;
  StartServer(options);
  const std::string token = SignIn(*server, UserName, Password);
  const auto rights = [&] { return Send(*server, HttpMethod::Get, "/rights", token).Status; };
  EXPECT_EQ(rights(), 200);
  // From and Count are reckoned from the moment the fault is set, so the earlier request does not
  // matter. From 2 with Count 2 lets the next request pass, fails the second and third with 503
  // and lets the fourth pass.
  server->Fault("Operation29", {.From = 2, .Count = 2, .Status = 503});
  server->Fault("Operation27", {.Body = "{\"items\":"});
  EXPECT_EQ(rights(), 200);
  EXPECT_EQ(rights(), 503);
  // This request meets the other operation's fault and does not use up a turn of the first, which
  // still answers 503 on the next line.
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/subjects", token).Body, "{\"items\":");
  EXPECT_EQ(rights(), 503);
  EXPECT_EQ(rights(), 200);

  // The transport tries a dropped kept-alive connection once more on a fresh one.
  server->Fault("Operation29", {.Count = 2, .Drop = true});
  EXPECT_THROW(Wait(Api()->Operation29()), platform::net::HttpRequestError);
  // A delayed answer comes after a request that arrived later.
  server->Fault("Operation29", {.Delay = std::chrono::milliseconds(300)});
  const auto delayed = Api()->Operation29();
  // An entry is logged on arrival and its Answered stays 0 until the reply. Waiting for that state
  // makes sure the delayed request is in before the quick one is sent; otherwise their order would
  // be chance.
  const auto waiting = [&] {
    const auto log = server->RequestLog();
    return log.back().Operation == "Operation29" && log.back().Answered == 0;
  };
  while (!waiting()) std::this_thread::yield();
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/subjects", token).Status, 200);
  Wait(delayed);
  const auto log = server->RequestLog();
  // Sign-ins are not in this log, so the five calls of Operation29 and one of Operation27 fill
  // entries 0 to 5, and entry 6 is the first dropped request. It has status 0, as no reply was
  // sent.
  EXPECT_EQ(log[6].Status, 0);
  // Entries stand in order of arrival and not of answer, so the slow request comes before the
  // quick one that overtook it.
  const RequestLogEntry& slow = log[log.size() - 2];
  const RequestLogEntry& quick = log.back();
  EXPECT_EQ(slow.Status, 200);
  EXPECT_EQ(quick.Operation, "Operation27");
  EXPECT_GT(quick.Received, slow.Received);
  EXPECT_LT(quick.Answered, slow.Answered);
  // Requests are counted from 1, so a From of 0 is an error and not another way to say the first.
  EXPECT_THROW(server->Fault("Operation29", {.From = 0}), platform::core::ArgumentError);
}

TEST_F(DevServerTest, TheRequestLogKeepsEveryRequestWithItsQueryAndBody) {
  const std::string token = SignIn(*server, UserName, Password);
  Send(*server, HttpMethod::Get, "/rights", token);
  // The log is off unless KeepRequestLog is set, so the default server has kept nothing of these
  // two requests.
  EXPECT_TRUE(server->RequestLog().empty());

  DevServerOptions options = DefaultOptions();
  options.KeepRequestLog = true;
  StartServer(options);
  const std::string kept = SignIn(*server, UserName, Password);
  Send(*server, HttpMethod::Get, "/entities?page=1&pageSize=7", kept);
  Send(*server, HttpMethod::Post, "/counters", kept,
       platform::net::HttpContent::Json(R"([{"number1":1,"number2":2,"number3":3,)"
                                        R"("date":"2024-06-03T12:00:00Z","flag":false}])"));
  Send(*server, HttpMethod::Get, "/rights");
  const auto log = server->RequestLog();
  // Four requests went to this server but three are logged: the sign-in is left out, while the
  // request refused for want of a token is included.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].Operation, "Operation02");
  EXPECT_EQ(log[0].Target, "/velkaro.api/entities?page=1&pageSize=7");
  EXPECT_EQ(log[0].Status, 200);
  EXPECT_EQ(log[1].Operation, "Operation31");
  EXPECT_NE(log[1].Body.find("\"number3\":3"), std::string::npos);
  EXPECT_EQ(log[1].Status, 204);
  EXPECT_EQ(log[2].Status, 401);
  for (size_t i = 0; i < log.size(); ++i) {
    EXPECT_LT(log[i].Received, log[i].Answered);
    if (i > 0) {
      // The requests were sent one after another, so their spans may not overlap. This holds only
      // if Answered is set before the client can send its next request.
      EXPECT_LT(log[i - 1].Answered, log[i].Received);
    }
  }
}

TEST_F(DevServerTest, EveryServedParameterIsFoundByTheAppsLookup) {
  velkaro::testing::TemporaryLocalDatabase::EnsureOpen();
  auto& connection = LocalDatabase::Connection();
  // The local database outlives a single test, so it is emptied first; a row left by another test
  // could hide one that the server fails to send.
  connection.DeleteAll<FlattenedRow>();
  connection.InsertAll(Wait(PagedSyncService::DownloadFlattenedRows(Api())));
  // Handed to the lookup as its default, so getting it back means that no row was found.
  constexpr double Missing = -12345;
  // Goes through the enum itself, so a member added to ParameterId fails here until the server
  // serves a row for it.
  for (const auto& member : platform::core::EnumInfo::Of<ParameterId>().Members()) {
    SCOPED_TRACE(member.Name);
    const auto id = static_cast<ParameterId>(member.Number);
    // Value6500 is looked up in the Extended group and the other members in Standard; the group is
    // part of the lookup.
    const auto group =
        id == ParameterId::Value6500 ? ParameterGroup::Extended : ParameterGroup::Standard;
    EXPECT_NE(ParameterCache::GetParameter(group, id, Missing), Missing);
  }
  connection.DeleteAll<FlattenedRow>();
}

}  // namespace
}  // namespace velkaro::devserver::test
