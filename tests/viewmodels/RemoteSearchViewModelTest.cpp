/*
 * Checks the two search view models through the real API client, over HTTP to a scripted server.
 * Two kinds of time are at work: the typing delay follows a virtual clock that Advance moves,
 * while requests and replies take real time, which WaitUntilIdle bridges by running the main loop.
 * A typical test scripts replies with Answer, sets SearchText, advances one second and waits until
 * the model is idle. The provider registered with the locator decides when a search gets its
 * client.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/rx/CollectionChange.h"
#include "resources/TextResourceSet3.h"
#include "server/ApiHttpClient.h"
#include "server/IServerApiClientProvider.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"
#include "server/records/DataRecord14.h"
#include "server/records/PageEnvelope.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/QueryValues.h"
#include "tests/support/TrustedServers.h"
#include "viewmodels/HelperPropertyViewModel.h"
#include "viewmodels/HelperPropertyViewModelB.h"
#include "viewmodels/SearchErrorText.h"

namespace velkaro::test {
namespace {

using platform::core::TimeSpan;
using platform::net::testing::Reply;

// Hands out the given client in a task that is already complete, so a search is not held up by it.
class FixedClientProvider final : public IServerApiClientProvider {
 public:
  explicit FixedClientProvider(std::shared_ptr<IServerApi> api) : api_(std::move(api)) {}
  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override {
    return platform::async::Task<std::shared_ptr<IServerApi>>::FromResult(api_);
  }

 private:
  std::shared_ptr<IServerApi> api_;
};

// Hands out the client once the test says so, from the thread the test gives it on.
class GatedClientProvider final : public IServerApiClientProvider {
 public:
  explicit GatedClientProvider(std::shared_ptr<IServerApi> api) : api_(std::move(api)) {}
  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override {
    // Callers share this one task, which stays pending until Open sets the client.
    return gate_.GetTask();
  }
  void Open() { gate_.SetResult(api_); }

 private:
  std::shared_ptr<IServerApi> api_;
  platform::async::TaskCompletionSource<std::shared_ptr<IServerApi>> gate_;
};

// A reply page as the server writes it, its records numbered as given; the key search reads the
// numbers of the same page.
std::string Page(int total, const std::vector<int>& numbers) {
  // The total is given apart from the numbers, so a page can report 42 while it holds 3 records,
  // as the first page of a longer list does.
  PageEnvelope<DataRecord14> page{.TotalCount = total, .Page = 1, .PageSize = 10};
  for (const int number : numbers) {
    page.Items.push_back(DataRecord14{.Number64 = number, .Number = number});
  }
  return platform::json::JsonSerializer::Default()->Serialize(page);
}

// The search on the real client against a scripted server: each text has its reply, the
// absent text another; the default timer and the main loop's timers on a virtual clock.
class RemoteSearchViewModelTest : public ::testing::Test {
 protected:
  RemoteSearchViewModelTest() {
    platform::locator::LogManager::Instance()->SetSink(logs);
    // Installed before a test builds its model, so that the model's timers start on virtual time.
    clock = platform::async::VirtualClock::Install();
    for (const char* path : {"/velkaro.api/entities/search", "/velkaro.api/entities/numbers",
                             "/velkaro.api/keys/search", "/velkaro.api/keys"}) {
      server->Route("GET", path, [this](const platform::net::testing::ReceivedRequest& request) {
        // The server may handle a request on another thread while a test changes the replies, so
        // both sides take the lock.
        std::lock_guard lock(mutex);
        for (const auto& [name, value] : request.Query) {
          if (name == "text" && replies.contains(value)) return replies.at(value);
        }
        // A text with no scripted reply, or a request without text, gets an empty page.
        return Reply::Json(Page(0, {}));
      });
    }
    api = std::make_shared<ServerApiClientStub>(
        ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(),
                            server->BaseUrl() + "/velkaro.api"),
        ApiHttpClient::Builder(ServerApiOperations()));
    platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(
        std::make_shared<FixedClientProvider>(api));
  }
  ~RemoteSearchViewModelTest() override {
    // Queued callbacks run first, while the locator, the sink and the virtual clock they may use
    // are still in place.
    platform::async::MainLoop::Instance().RunUntilIdle();
    platform::locator::Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
    platform::core::SetCurrentClock(nullptr);
    trusted.DropConnections();
  }

  // Replaces an earlier reply to the same text. The lock allows this while the server is running.
  void Answer(const std::string& text, Reply reply) {
    std::lock_guard lock(mutex);
    replies[text] = std::move(reply);
  }
  // Moves virtual time, then runs the loop so that work the due timers queued there is done on
  // return. Server replies are not covered, as they take real time.
  void Advance(TimeSpan by) {
    clock->Advance(by);
    platform::async::MainLoop::Instance().RunUntilIdle();
  }
  // The text of each search request, in order; none for the request without text.
  std::vector<std::optional<std::string>> Searches() const {
    return testing::QueryValues(*server, "text");
  }
  template <class Model>
  static void WaitUntilIdle(const Model& model) {
    // Runs the loop while waiting, because the reply is applied on the main thread; a plain
    // blocking wait would not see the busy state end.
    testing::RunMainLoopUntil([&] { return !model.IsRefreshing.Get(); });
  }

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<platform::async::VirtualClock> clock;
  testing::TrustedServers trusted;
  // Created from trusted, which therefore has to be declared before it.
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
  std::mutex mutex;
  std::map<std::string, Reply> replies;
  std::shared_ptr<IServerApi> api;
};

TEST_F(RemoteSearchViewModelTest, LettersWithinASecondSendOneRequestForTheWholeText) {
  Answer("abc", Reply::Json(Page(42, {1, 2, 3})));
  HelperPropertyViewModel model;
  const std::string caption = TextResourceSet3::SearchListCaption().value_or("");
  EXPECT_EQ(model.Title.Get(), caption + " (0)");
  // Busy from the start, before a text is typed or a request sent.
  EXPECT_TRUE(model.IsRefreshing.Get());
  for (const char* text : {"a", "ab", "abc"}) {
    model.SearchText.Set(text);
    // The next letter comes 300 ms after the one before and restarts the one-second wait. When the
    // loop ends, 300 ms have passed since "abc".
    Advance(TimeSpan::FromMilliseconds(300));
  }
  // 300 + 699 = 999 ms since the last letter, one short of the second, so nothing may have been
  // sent yet.
  Advance(TimeSpan::FromMilliseconds(699));
  EXPECT_EQ(server->RequestCount(), 0u);
  EXPECT_TRUE(model.IsRefreshing.Get());
  Advance(TimeSpan::FromMilliseconds(1));
  WaitUntilIdle(model);
  EXPECT_EQ(Searches(), (std::vector<std::optional<std::string>>{"abc"}));
  const auto request = server->Requests().front();
  EXPECT_EQ(request.Path, "/velkaro.api/entities/search");
  EXPECT_EQ(request.Query, (std::vector<std::pair<std::string, std::string>>{
                               {"text", "abc"}, {"page", "1"}, {"pageSize", "10"}}));
  ASSERT_EQ(model.Items().Count(), 3u);
  EXPECT_EQ(model.Items().At(2).Number64, 3);
  // The total comes from the reply, not from the 3 items, and it is the total that the title
  // shows.
  EXPECT_EQ(model.TotalCount.Get(), 42);
  EXPECT_EQ(model.Title.Get(), caption + " (42)");
  EXPECT_FALSE(model.HasNoResults.Get());

  // A cleared text lists everything, without text.
  model.SearchText.Set("");
  Advance(TimeSpan::FromSeconds(1));
  WaitUntilIdle(model);
  EXPECT_EQ(server->Requests().back().Path, "/velkaro.api/entities/numbers");
}

TEST_F(RemoteSearchViewModelTest, BusyEndsAfterAnEmptyReplyAFailureAndAnUnreadableReply) {
  Answer("full", Reply::Json(Page(2, {7, 8})));
  Answer("empty", Reply::Json(Page(0, {})));
  Answer("failing", Reply::Plain(500, "down"));
  Answer("unreadable", Reply::Json("{not json"));
  HelperPropertyViewModelB model;
  // No search has finished yet, which is not the same as a search without results.
  EXPECT_FALSE(model.HasNoResults.Get());
  struct Case {
    const char* Text;
    size_t Items;
    int Total;
    bool NoResults;
    bool Logged;
  };
  // The cases share one model, and their order matters: the second "full" puts two items back
  // after the empty reply, so that the failures can be seen to leave the items and the total as
  // they were.
  const Case cases[] = {{"full", 2, 2, false, false},
                        {"empty", 0, 0, true, false},
                        {"full", 2, 2, false, false},
                        {"failing", 2, 2, false, true},
                        {"unreadable", 2, 2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Otherwise an error logged for "failing" would also satisfy the check for "unreadable".
    logs->Clear();
    model.SearchText.Set(c.Text);
    // Busy as soon as the text is set, before the one-second wait is over.
    EXPECT_TRUE(model.IsRefreshing.Get());
    Advance(TimeSpan::FromSeconds(1));
    WaitUntilIdle(model);
    EXPECT_EQ(model.Items().Count(), c.Items);
    EXPECT_EQ(model.TotalCount.Get(), c.Total);
    EXPECT_EQ(model.HasNoResults.Get(), c.NoResults);
    bool logged = false;
    // Only the search's own message counts; other log entries are passed over.
    for (const auto& record : logs->Records()) logged = logged || record.Text == SearchErrorText;
    EXPECT_EQ(logged, c.Logged);
  }
  // After two failures the title still shows the total of the last good reply.
  EXPECT_EQ(model.Title.Get(), TextResourceSet3::SearchListCaptionB().value_or("") + " (2)");
}

TEST_F(RemoteSearchViewModelTest, ATextTypedDuringASlowSearchIsSearchedAfterIt) {
  Reply slow = Reply::Json(Page(1, {1}));
  // A real delay, which the virtual clock does not shorten. It leaves time to set "ab" and let its
  // one-second wait pass while "a" is still unanswered.
  slow.Delay = std::chrono::milliseconds(1500);
  Answer("a", slow);
  Reply later = Reply::Json(Page(2, {1, 2}));
  // Leaves time to see the total of "a" while "ab" is still running.
  later.Delay = std::chrono::milliseconds(300);
  Answer("ab", later);
  HelperPropertyViewModel model;
  model.SearchText.Set("a");
  Advance(TimeSpan::FromSeconds(1));
  // Makes sure that "a" has reached the server before the text changes; otherwise "ab" might just
  // replace it and no search would be running.
  testing::RunMainLoopUntil([&] { return server->RequestCount() == 1; });
  model.SearchText.Set("ab");
  Advance(TimeSpan::FromSeconds(1));
  // The search of "a" ends while "ab" waits for it: the busy state is that of "ab".
  testing::RunMainLoopUntil([&] { return model.TotalCount.Get() == 1; });
  EXPECT_TRUE(model.IsRefreshing.Get());
  testing::RunMainLoopUntil([&] { return model.TotalCount.Get() == 2; });
  WaitUntilIdle(model);
  // Both were sent, in order: the new text neither stops the running search nor gets lost.
  EXPECT_EQ(Searches(), (std::vector<std::optional<std::string>>{"a", "ab"}));
  EXPECT_EQ(model.Items().Count(), 2u);
}

TEST_F(RemoteSearchViewModelTest, TheServerWorkGoesOnWithoutTheMainThreadAndTheListFillsOnIt) {
  Answer("abc", Reply::Json(Page(3, {1, 2, 3})));
  const auto provider = std::make_shared<GatedClientProvider>(api);
  // Registered in place of the fixture's provider before the model is built, so that the search
  // has to wait for Open.
  platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
  HelperPropertyViewModel model;
  // Atomic, as the handler would run on another thread in just the case it is there to detect.
  std::atomic<bool> offMain = false;
  const auto watching =
      model.Items().CollectionChanged().Subscribe([&](const platform::rx::CollectionChangedArgs&) {
        if (!platform::async::MainLoop::IsMainThread()) offMain = true;
      });
  model.SearchText.Set("abc");
  // The typing delay is over now, but the search cannot send anything until the gate gives it a
  // client.
  Advance(TimeSpan::FromSeconds(1));

  // The main thread waits without running its loop: the request goes out all the same.
  std::thread([provider] { provider->Open(); }).join();
  // Uses the steady clock, since the virtual one stands still here. A step that needed the main
  // thread would leave the count at 0 until the ten seconds are up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server->RequestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(server->RequestCount(), 1u);
  // Now the loop runs, and the reply can be put into the list on the main thread.
  WaitUntilIdle(model);
  EXPECT_EQ(model.Items().Count(), 3u);
  EXPECT_FALSE(offMain);
}

}  // namespace
}  // namespace velkaro::test
