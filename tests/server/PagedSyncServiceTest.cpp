/*
 * Tests the downloads that collect a paged list from the server, and the token forms. Most tests
 * send HTTP through the API clients to a loopback server: replies are queued per path, a download
 * is awaited, then the recorded requests and captured log lines are checked. The paging rules are
 * held in one table that is run case by case against a new server. The test of the changes
 * downloads uses an in-memory fake instead, to look at the arguments of each call.
 */
#include "server/PagedSyncService.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/net/HttpErrors.h"
#include "server/ApiHttpClient.h"
#include "server/AuxApiClientStub.h"
#include "server/QueryDateText.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/TrustedServers.h"

namespace velkaro {
namespace {

using platform::async::Wait;
using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

// A page of entities numbered from first on.
Reply Page(int items, int pageSize, int total, int first = 1) {
  // The stated total and page size are independent of the number of items written, so a case can
  // describe a server that contradicts itself. The "page" field stays 1 on each page.
  std::string body = "{\"totalCount\":" + std::to_string(total) +
                     ",\"page\":1,\"pageSize\":" + std::to_string(pageSize) + ",\"items\":[";
  for (int i = 0; i < items; ++i) {
    if (i > 0) body += ',';
    body += "{\"number1\":" + std::to_string(first + i) + "}";
  }
  return Reply::Json(body + "]}");
}

class PagedSyncServiceTest : public ::testing::Test {
 protected:
  // The log manager is shared by the process, so the destructor takes this sink out again.
  PagedSyncServiceTest() { platform::locator::LogManager::Instance()->SetSink(logs); }
  ~PagedSyncServiceTest() override {
    platform::locator::LogManager::Instance()->SetSink(nullptr);
    trusted.DropConnections();
  }

  // The address is read when this is called. A client made before the server is replaced would
  // still point at the old one.
  std::shared_ptr<IServerApi> Api() const {
    return std::make_shared<ServerApiClientStub>(
        ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(), BaseUrl()),
        ApiHttpClient::Builder(ServerApiOperations()));
  }
  std::shared_ptr<IServerAuxApi> AuxApi() const {
    return std::make_shared<AuxApiClientStub>(
        ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(), BaseUrl()),
        ApiHttpClient::Builder(AuxApiOperations()));
  }
  std::string BaseUrl() const { return server->BaseUrl() + "/velkaro.api"; }

  std::vector<ReceivedRequest> RequestsTo(const std::string& path) const {
    std::vector<ReceivedRequest> found;
    for (const auto& request : server->Requests()) {
      // The whole path is compared, so asking for "subjects" would not count requests to
      // "subjects/labels".
      if (request.Path == "/velkaro.api/" + path) found.push_back(request);
    }
    return found;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& record : logs->Records()) lines.push_back(record.Text);
    return lines;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
  // Must stay above the server, whose initialiser uses it. Members are also destroyed in reverse,
  // so the server goes first.
  testing::TrustedServers trusted;
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
};

enum class Failure { None, Status, Unreadable, TooManyPages };

// Waits for the download and tells whether it failed in the expected way. A download that succeeds
// gives false, and an exception of another type passes through and fails the test by itself.
bool FailsAs(const platform::async::Task<std::vector<MainEntityRecord>>& download,
             Failure failure) {
  try {
    Wait(download);
  } catch (const platform::net::ApiError&) {
    return failure == Failure::Status;
  } catch (const platform::net::UnreadableReplyError&) {
    return failure == Failure::Unreadable;
  } catch (const platform::core::InvalidOperationError&) {
    return failure == Failure::TooManyPages;
  }
  return false;
}

// One paging scenario: the replies to queue and what must follow from them, both in the result and
// in the requests and log lines on the way there.
struct PagingCase {
  const char* Name;
  // A function and not a list, so the replies, thousands of items in some cases, are built only
  // when the case runs.
  std::function<std::vector<Reply>()> Pages;
  // The items downloaded; none when the download fails.
  std::optional<size_t> Items;
  Failure Fails;
  // Requests the server must have seen. This tells stopping at a short page from asking for one
  // page more.
  size_t Requests;
  // The running counts of the page lines.
  std::vector<int> Logged;
};

// The round brackets matter: they give count copies of the page, where braces would list elements.
// The endless-server case queues one reply more than MaxPages, so a request too many would be
// answered and show up in the count.
std::vector<Reply> Repeated(size_t count, const Reply& page) { return std::vector(count, page); }

// The running counts when each page adds a single item: for 3 they are 1, 2 and 3.
std::vector<int> Counting(int last) {
  std::vector<int> counts;
  for (int count = 1; count <= last; ++count) counts.push_back(count);
  return counts;
}

// A download goes on while a page holds at least as many items as it states as its page size, and
// ends at a shorter or an empty one. The size that counts is the one in the reply, not the 5000
// asked for.
const PagingCase kPagingCases[] = {
    {"an empty first page", [] { return std::vector{Page(0, 5000, 0)}; }, 0, Failure::None, 1, {}},
    {"a short first page", [] { return std::vector{Page(3, 5000, 3)}; }, 3, Failure::None, 1, {3}},
    {"two full pages, then an empty one",
     [] {
       // Both pages are full, 5000 of 5000, so only the empty third one shows the end. The stated
       // total of 10000 does not save that request, and the empty page adds no count line.
       return std::vector{Page(5000, 5000, 10000), Page(5000, 5000, 10000, 5001),
                          Page(0, 5000, 10000)};
     },
     10000,
     Failure::None,
     3,
     {5000, 10000}},
    {"a smaller page size stated",
     [] {
       // 1000 items are fewer than the 5000 requested but match the stated size, so paging goes
       // on. The third page has 500 of 1000 and ends it, at 2500 items.
       return std::vector{Page(1000, 1000, 2500), Page(1000, 1000, 2500, 1001),
                          Page(500, 1000, 2500, 2001)};
     },
     2500,
     Failure::None,
     3,
     {1000, 2000, 2500}},
    {"a page shorter than its stated size",
     [] { return std::vector{Page(1000, 5000, 1000)}; },
     1000,
     Failure::None,
     1,
     {1000}},
    {"page size 0",
     [] {
       // No page can be shorter than 0, so only an empty page ends this download: 3 and 3 items,
       // then none.
       return std::vector{Page(3, 0, 6), Page(3, 0, 6, 4), Page(0, 0, 6)};
     },
     6,
     Failure::None,
     3,
     {3, 6}},
    {"a negative page size",
     [] {
       return std::vector{Page(2, -5, 2), Page(0, -5, 2)};
     },
     2,
     Failure::None,
     2,
     {2}},
    {"the third request fails",
     [] {
       // The 10000 items already fetched are not returned: one failed page fails the whole
       // download. The two count lines logged before it remain.
       return std::vector{Page(5000, 5000, 12000), Page(5000, 5000, 12000), Reply::Json("{}", 500)};
     },
     std::nullopt,
     Failure::Status,
     3,
     {5000, 10000}},
    {"a server that ignores the page number",
     [] { return Repeated(PagedSyncService::MaxPages + 1, Page(1, 0, 1)); }, std::nullopt,
     Failure::TooManyPages, PagedSyncService::MaxPages, Counting(PagedSyncService::MaxPages)},
    {"a page without its list",
     [] { return std::vector{Reply::Json(R"({"totalCount":1,"page":1,"pageSize":5000})")}; },
     std::nullopt,
     Failure::Unreadable,
     1,
     {}},
    {"a null item",
     [] {
       // The page is refused before it is counted, so no count line is expected.
       return std::vector{
           Reply::Json(R"({"totalCount":1,"page":1,"pageSize":5000,"items":[null]})")};
     },
     std::nullopt,
     Failure::Unreadable,
     1,
     {}},
    {"an empty body",
     [] { return std::vector{Reply::Json("")}; },
     std::nullopt,
     Failure::Unreadable,
     1,
     {}},
};

TEST_F(PagedSyncServiceTest, PagesAreFetchedWhileTheyAreAsFullAsTheyStateAndFailAsAWhole) {
  for (const PagingCase& paging : kPagingCases) {
    SCOPED_TRACE(paging.Name);
    // Each case gets its own server, so neither unused replies nor recorded requests carry over.
    // Connections to the old one are dropped before it is replaced.
    trusted.DropConnections();
    server = trusted.Loopback();
    logs->Clear();
    for (const Reply& page : paging.Pages()) server->Enqueue("GET", "/velkaro.api/entities", page);

    const auto download = PagedSyncService::DownloadAllPagesA(Api());
    if (paging.Items) {
      const auto items = Wait(download);
      ASSERT_EQ(items.size(), *paging.Items);
      // Items are numbered from 1 across the pages, so position i must hold i + 1. A page lost,
      // repeated or out of order would break this.
      for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i].Number1, static_cast<int>(i) + 1);
    } else {
      EXPECT_TRUE(FailsAs(download, paging.Fails));
    }

    const auto requests = RequestsTo("entities");
    ASSERT_EQ(requests.size(), paging.Requests);
    for (size_t i = 0; i < requests.size(); ++i) {
      // The requested size stays 5000 even after the server has stated a smaller one; only the
      // page number moves.
      EXPECT_EQ(requests[i].Query,
                (platform::net::FormFields{{"page", std::to_string(i + 1)}, {"pageSize", "5000"}}));
    }
    std::vector<std::string> expected = {"Downloading the entities."};
    for (const int count : paging.Logged) expected.push_back(std::to_string(count));
    const auto lines = Lines();
    // An opening line, one line per counted page, and a closing line on success only. Two full
    // pages and an empty one give 1 + 2 + 1 = 4 lines.
    ASSERT_EQ(lines.size(), expected.size() + (paging.Items ? 1 : 0));
    EXPECT_EQ(lines.front(), expected.front());
    for (size_t i = 1; i < expected.size(); ++i) {
      // The " of " belongs to the comparison: without it an expected "1" would also accept a line
      // that starts with "10".
      EXPECT_TRUE(lines[i].starts_with(expected[i] + " of ")) << lines[i];
    }
    if (paging.Items) {
      EXPECT_EQ(lines.back(), "The entities are downloaded.");
    }
  }
}

TEST(PagedSyncServiceSinceTest, TheChangesDownloadsSendOneSinceTextOnEveryPage) {
  const auto api = std::make_shared<testing::FakeServerApi>();
  const auto page = [](int32_t number) {
    PageEnvelope<MainEntityRecord> reply;
    reply.PageSize = 2;
    // Page 1 is full with 2 of 2 items and page 2 is short with 1 of 2, which makes two calls and
    // 3 items.
    reply.Items.resize(number == 1 ? 2 : 1);
    return reply;
  };
  api->On<PageEnvelope<MainEntityRecord>, int32_t, int32_t, std::optional<std::string>>(
      "Operation05", [&](int32_t number, int32_t, std::optional<std::string>) {
        return platform::async::Task<PageEnvelope<MainEntityRecord>>::FromResult(page(number));
      });
  api->On<PageEnvelope<EventRecord>, int32_t, int32_t, std::optional<std::string>>(
      "Operation10", [](int32_t number, int32_t, std::optional<std::string>) {
        PageEnvelope<EventRecord> reply;
        reply.PageSize = 2;
        // Here the second page is empty, which makes two calls again but only 2 items.
        reply.Items.resize(number == 1 ? 2 : 0);
        return platform::async::Task<PageEnvelope<EventRecord>>::FromResult(reply);
      });
  {
    // Local time: sent as its universal instant.
    const platform::core::testing::ZoneOverride zone(
        platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(2)));
    // Noon in a zone two hours ahead of UTC is 10:00 UTC, the text expected in the calls below.
    const platform::core::DateTime since(2024, 5, 1, 12, 0, 0, 0,
                                         platform::core::DateTimeKind::Local);
    EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesSinceA(api, since)).size(), 3u);
    EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesSinceC(api, since)).size(), 2u);
  }

  using Arguments = std::vector<std::string>;
  const auto calls = api->Calls();
  // Two calls from each download, in order: the first two belong to the first download, the last
  // two to "Operation10". The since text must be the same on both pages of a download.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].Arguments, (Arguments{"1", "5000", "2024-05-01T10:00:00.0000000Z"}));
  EXPECT_EQ(calls[1].Arguments, (Arguments{"2", "5000", "2024-05-01T10:00:00.0000000Z"}));
  EXPECT_EQ(calls[2].Operation, "Operation10");
  EXPECT_EQ(calls[3].Arguments, (Arguments{"2", "5000", "2024-05-01T10:00:00.0000000Z"}));
}

TEST_F(PagedSyncServiceTest, EachDownloadAsksItsOwnOperation) {
  // The two paged replies hold one item against a stated size of 10, so each ends after one
  // request. The other two are bare arrays and are fetched whole. That makes the four requests
  // counted below.
  server->Enqueue(
      "GET", "/velkaro.api/details",
      Reply::Json(R"({"totalCount":1,"pageSize":10,"number4":1,"items":[{"number1":4}]})"));
  server->Enqueue("GET", "/velkaro.api/events",
                  Reply::Json(R"({"pageSize":10,"items":[{"ref1":"E-1"}]})"));
  server->Enqueue("GET", "/velkaro.api/subjects/labels",
                  Reply::Json(R"([{"number64":7,"key":"group1"}])"));
  server->Enqueue("GET", "/velkaro.api/subjects",
                  Reply::Json(R"([{"number64":7},{"number64":8}])"));
  EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesB(Api())).at(0).Number1, 4);
  EXPECT_EQ(Wait(PagedSyncService::DownloadAllPagesC(Api())).at(0).Ref1, "E-1");
  EXPECT_EQ(Wait(PagedSyncService::DownloadWholeListD(Api())).at(0).Key, "group1");
  EXPECT_EQ(Wait(PagedSyncService::DownloadWholeListE(Api())).size(), 2u);
  EXPECT_EQ(server->RequestCount(), 4u);
  EXPECT_THROW(Wait(PagedSyncService::DownloadAllPagesA(nullptr)),
               platform::core::ArgumentMissingError);
}

TEST_F(PagedSyncServiceTest, ParameterGroupsFlattenIntoOneRowPerChild) {
  server->Enqueue("GET", "/velkaro.api/parameters", Reply::Json(R"({"items":[
      {"key":"Standard","children":[{"text":"DayCountLimit","value":21},{"text":"TrendScale","value":-60.5}]},
      {"key":"Extended","children":[]}]})"));
  const auto rows = Wait(PagedSyncService::DownloadFlattenedRows(Api()));
  // "Standard" gives one row for each of its two children, and "Extended", whose list is empty,
  // gives none.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ParentKey, "Standard");
  EXPECT_EQ(rows[0].ChildText, "DayCountLimit");
  EXPECT_EQ(rows[1].ParentKey, "Standard");
  EXPECT_EQ(rows[1].ChildValue, -60.5);

  // An empty list of children is valid, as shown above, but a missing or null one makes the whole
  // reply unreadable, as does a missing list of groups.
  for (const char* reply : {R"({})", R"({"items":[{"key":"Standard"}]})",
                            R"({"items":[{"key":"Standard","children":null}]})"}) {
    server->Enqueue("GET", "/velkaro.api/parameters", Reply::Json(reply));
    EXPECT_THROW(Wait(PagedSyncService::DownloadFlattenedRows(Api())),
                 platform::net::UnreadableReplyError)
        << reply;
  }
}

TEST_F(PagedSyncServiceTest, TheTokenFormsSendTheirFieldsInOrder) {
  // One reply for each of the two forms sent below.
  for (int i = 0; i < 2; ++i) {
    server->Enqueue("POST", "/velkaro.api/token",
                    Reply::Json(R"({"access_token":"t","expires_in":60})"));
  }
  // The password holds an ampersand and a space, which have to be encoded in a form body. The
  // recorded fields must give back the same text.
  EXPECT_EQ(Wait(PagedSyncService::SubmitForm(AuxApi(), "ann", "p&ss w")).AccessToken, "t");
  EXPECT_EQ(
      Wait(PagedSyncService::SubmitFormWithExtra(AuxApi(), "ann", "p&ss w", "workspace-north"))
          .ExpiresIn,
      60);
  const auto requests = RequestsTo("token");
  ASSERT_EQ(requests.size(), 2u);
  const platform::net::FormFields three = {
      {"grant_type", "password"}, {"username", "ann"}, {"password", "p&ss w"}};
  EXPECT_EQ(requests[0].FormFields(), three);
  auto four = three;
  // The extra field comes last, after the three that both forms share; the comparison depends on
  // the order.
  four.emplace_back("workspace", "workspace-north");
  EXPECT_EQ(requests[1].FormFields(), four);
  EXPECT_EQ(requests[0].Header("Authorization"), "");

  // A missing text fails the task; nothing is sent.
  EXPECT_THROW(Wait(PagedSyncService::SubmitForm(AuxApi(), "ann", std::nullopt)),
               platform::core::ArgumentMissingError);
  // Still the two requests from before, so the missing password was caught ahead of any sending.
  EXPECT_EQ(server->RequestCount(), 2u);
}

}  // namespace
}  // namespace velkaro
