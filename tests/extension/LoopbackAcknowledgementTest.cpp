/*
 * Runs the notification service against real HTTPS servers on loopback and checks the
 * acknowledgement request it sends. The suite first installs a transport that trusts the test
 * authority; each fixture then starts one server per API environment and points the build's host
 * settings at them. A test stores an ApiUrl, pushes a notification through the service, waits for
 * the shared URL session to finish, and then reads the servers' counters and the log. Waiting
 * before counting matters, because the request may still be running when the content is delivered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "extension/ApiEnvironmentList.h"
#include "platform/https/Transport.h"
#include "platform/ios/common/UrlSession.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/extension/ServiceFixture.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::extension::tests {
namespace {

using platform::net::testing::LoopbackServer;
using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

constexpr std::string_view AcknowledgementPath =
    "/velkaro.api/private/acknowledgenotifications/{installationId}";

// The position in this array is the ApiUrl number that selects the host, and also the index into
// servers_, hosts_ and saved_. Reordering the entries would make the first test look for its
// request on the wrong server.
std::array<std::string_view*, ApiEnvironmentList::Count> HostSettings() {
  return {&build::ApiHostProduction,     &build::ApiHostTest,
          &build::ApiHostBeta,           &build::ApiHostDevelopment,
          &build::ApiHostPrivateNetwork, &build::ApiHostDeveloperMachine};
}

// Both arguments are pasted in as raw JSON, so a caller brings the quotes: R"("1")" gives a text
// and a bare 1 would give a number.
std::string AcknowledgedPush(const std::string& ids, const std::string& installationId) {
  return R"({"aps":{"alert":"a","mutable-content":1},"type":"compositeAlertV1",)"
         R"("healthAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
         R"("scheduledNotificationIds":)" +
         ids + R"(,"installationId":)" + installationId + "}";
}

// One HTTPS server on loopback for each API environment, the hosts of the test build pointed at
// them, and the process's transport trusting the test authority that signed them.
class LoopbackAcknowledgementTest : public ServiceFixture {
 protected:
  static void SetUpTestSuite() {
    static const platform::net::testing::TestCertificateAuthority authority;
    // Static, so that the folder with ca.pem outlives this function; the transport options hold a
    // path to the file and not its content.
    static const platform::ios::tests::TempFolder folder;
    authority.WriteCertificate(folder.Path() / "ca.pem");
    platform::https::TransportOptions options;
    options.CaBundlePath = (folder.Path() / "ca.pem").string();
    platform::https::Transport::SetDefault(std::make_shared<platform::https::Transport>(options));
    // Issued once for the suite and used by the servers of every fixture, so it has to exist
    // before the first constructor dereferences it.
    certificate_ = std::make_unique<platform::net::testing::ServerCertificate>(
        authority.IssueServerCertificate());
  }

  // Later suites of this program get the transport of the environment again.
  static void TearDownTestSuite() { platform::https::Transport::SetDefault(nullptr); }

  // Swaps the host settings for the loopback addresses. A server must exist before its address can
  // be written, as the port is asked from the running object.
  LoopbackAcknowledgementTest() {
    const auto settings = HostSettings();
    for (std::size_t i = 0; i < servers_.size(); ++i) {
      servers_[i] = std::make_unique<LoopbackServer>(*certificate_);
      servers_[i]->Route("POST", std::string(AcknowledgementPath),
                         [this](const ReceivedRequest&) { return Answer(); });
      // The setting is a string_view and owns no text, so hosts_ keeps the characters alive.
      // Changing hosts_[i] later would leave the setting pointing at stale text.
      hosts_[i] = "127.0.0.1:" + std::to_string(servers_[i]->Port());
      saved_[i] = *settings[i];
      *settings[i] = hosts_[i];
    }
  }

  // The settings are put back here, while hosts_ still exists; members are destroyed after this
  // body, and the settings would then refer to freed text.
  ~LoopbackAcknowledgementTest() override {
    const auto settings = HostSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) *settings[i] = saved_[i];
  }

  // Runs the push through a service on the shared URL session and waits for its request.
  platform::ios::NotificationContent RewriteOnTheNetwork(const std::string& push) {
    NotificationService service;
    std::vector<platform::ios::NotificationContent> delivered;
    service.DidReceiveNotificationRequest(
        platform::ios::NotificationRequest::WithNewIdentifier(PushContent(push)),
        [&delivered](const platform::ios::NotificationContent& content) {
          delivered.push_back(content);
        });
    // Checked right after the call and before the wait, so the service has to deliver before
    // DidReceiveNotificationRequest returns. The empty content returned below avoids calling
    // front() on an empty vector when this check fails.
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(WaitForTheRequests());
    return delivered.empty() ? platform::ios::NotificationContent{} : delivered.front();
  }

  // Past the requests' own time limit, so that one that fails by it has logged its failure.
  static bool WaitForTheRequests() {
    const std::shared_ptr<platform::ios::UrlSession> session = platform::ios::UrlSession::Shared();
    return session->WaitForOutstandingTasks(session->TaskTimeLimit() +
                                            platform::core::TimeSpan::FromSeconds(5));
  }

  // The function is copied under the lock but called outside it. An answer that blocks, as in the
  // silent server test, would otherwise hold the mutex and stall SetAnswer and the other servers'
  // handlers.
  Reply Answer() {
    std::function<Reply()> answer;
    {
      std::lock_guard lock(answerMutex_);
      answer = answer_;
    }
    if (answer) return answer();
    // Closed after the reply, so stopping the servers need not wait out a kept-alive connection.
    Reply reply = Reply::Json("{}", 202);
    reply.Headers.emplace_back("Connection", "close");
    return reply;
  }

  void SetAnswer(std::function<Reply()> answer) {
    std::lock_guard lock(answerMutex_);
    answer_ = std::move(answer);
  }

  // Sums over the servers of this fixture, which are new for each test, so the count starts at
  // zero and grows through a test's loop.
  std::size_t RequestsSeen() const {
    std::size_t seen = 0;
    for (const auto& server : servers_) seen += server->RequestCount();
    return seen;
  }

  static inline std::unique_ptr<platform::net::testing::ServerCertificate> certificate_;
  std::mutex answerMutex_;
  std::function<Reply()> answer_;
  // Declared after answerMutex_ and answer_ and therefore destroyed before them, since the route
  // handlers use both through the captured this.
  std::array<std::unique_ptr<LoopbackServer>, ApiEnvironmentList::Count> servers_;
  std::array<std::string, ApiEnvironmentList::Count> hosts_;
  std::array<std::string_view, ApiEnvironmentList::Count> saved_;
};

TEST_F(LoopbackAcknowledgementTest, PostsTheAcknowledgementToTheChosenEnvironment) {
  for (std::size_t chosen = 0; chosen < servers_.size(); ++chosen) {
    ClearLog();
    StoreAsApp("ApiUrl", std::to_string(chosen));
    // Taken before the push, so that the check below measures what this pass added to the chosen
    // server.
    const std::size_t before = servers_[chosen]->RequestCount();
    RewriteOnTheNetwork(AcknowledgedPush(R"("\"n-1\",\"n-2\"")", R"("inst-1")"));

    ASSERT_EQ(servers_[chosen]->RequestCount(), before + 1) << "ApiUrl " << chosen;
    // Each pass adds one request in total. With chosen = 2 the sum must be 3, so a copy sent to
    // another environment would show up here even though the chosen server's own count is right.
    ASSERT_EQ(RequestsSeen(), chosen + 1) << "only the chosen environment hears of it";
    const ReceivedRequest request = servers_[chosen]->Requests().back();
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/velkaro.api/private/acknowledgenotifications/inst-1");
    // The push carries one text holding "n-1","n-2" with its quotes; that text lands between the
    // brackets as it is, which makes it two array elements.
    EXPECT_EQ(request.Body, R"({ "Notifications":["n-1","n-2"]})");
    // The server hands its fields over sorted by name; their order as sent is checked on the
    // request the session is given.
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("Api-Version"), "1");
    EXPECT_EQ(std::count_if(request.Headers.begin(), request.Headers.end(),
                            [](const auto& field) {
                              return field.first == "Content-Type" ||
                                     field.first == "Api-Version" || field.first == "Authorization";
                            }),
              2)
        << "one of each, and no credentials";
    EXPECT_EQ(request.Header("Host"), hosts_[chosen]);

    EXPECT_TRUE(Logged("Velkaro url: https://" + hosts_[chosen] + "/velkaro.api"));
    // The two bytes 0x7b 0x7d are the "{}" that Answer replies with by default.
    EXPECT_TRUE(Logged("Velkaro: responseData: {length = 2, bytes = 0x7b7d}"));
    EXPECT_TRUE(Logged("Velkaro: Error: (null)"));
  }
}

TEST_F(LoopbackAcknowledgementTest, SendsNothingWhenTheAcknowledgementCannotBeMade) {
  struct Case {
    const char* name;
    const char* apiUrl;
    std::string push;
  };
  // ApiUrl 7 and -1 fall outside the environments 0 to 5. The ids that add members would, if
  // pasted between the brackets, close the array and the object early and bring in a second
  // Notifications member. The last two installation ids would change the request path.
  const Case cases[] = {
      {"ApiUrl 7", "7", AcknowledgedPush(R"("1,2")", R"("inst-1")")},
      {"ApiUrl -1", "-1", AcknowledgedPush(R"("1,2")", R"("inst-1")")},
      {"ids missing", "1",
       R"({"aps":{"alert":"a"},"type":"compositeAlertV1","installationId":"inst-1"})"},
      {"installation id missing", "1",
       R"({"aps":{"alert":"a"},"type":"compositeAlertV1","scheduledNotificationIds":"1"})"},
      {"ids that add members", "1",
       AcknowledgedPush(R"("1]}, \"Notifications\":[\"all\"], \"x\":[0")", R"("inst-1")")},
      {"installation id that leaves the path", "1",
       AcknowledgedPush(R"("1")", R"("../../admin/delete")")},
      {"installation id of two dots", "1", AcknowledgedPush(R"("1")", R"("..")")},
  };
  for (const Case& c : cases) {
    StoreAsApp("ApiUrl", c.apiUrl);
    RewriteOnTheNetwork(c.push);
    // The count is a running total over the cases and is read after the wait, so a request that
    // goes out late is counted too. One case that sends also makes the later ones fail, which
    // means the first failure is the one to look at.
    EXPECT_EQ(RequestsSeen(), 0u) << c.name;
  }
}

TEST_F(LoopbackAcknowledgementTest, ASilentServerOnlyShowsInTheCompletion) {
  std::promise<void> delivered;
  // Shared, because the answer is stored in a std::function, which needs a copyable callable, and
  // a plain future cannot be copied.
  std::shared_future<void> released = delivered.get_future().share();
  SetAnswer([released] {
    released.wait();
    return Reply::Dropped();
  });
  StoreAsApp("ApiUrl", "2");

  NotificationService service;
  std::vector<platform::ios::NotificationContent> contents;
  service.DidReceiveNotificationRequest(
      platform::ios::NotificationRequest::WithNewIdentifier(
          PushContent(AcknowledgedPush(R"("1")", R"("inst-1")"))),
      [&contents](const platform::ios::NotificationContent& content) {
        contents.push_back(content);
      });
  // Read before the server is let go, so a 1 shows that delivery came while no answer had been
  // given. The release precedes the assertion, so a failure does not return with the handler still
  // blocked.
  const std::size_t deliveredEarly = contents.size();
  delivered.set_value();
  ASSERT_EQ(deliveredEarly, 1u) << "delivered while the server still holds the request";
  EXPECT_EQ(contents[0].Body, "Health alerts: 2");
  ASSERT_TRUE(WaitForTheRequests());

  const std::vector<std::string> lines = LogLines();
  const auto finished =
      std::find(lines.begin(), lines.end(), "Velkaro HandleCompositeAlertV1 finished...");
  ASSERT_NE(finished, lines.end());
  // The completion logs three lines and they are the last ones, as the wait has ended by now. Just
  // the start of the error line is compared below, leaving its code open.
  const std::vector<std::string> completion(lines.end() - 3, lines.end());
  EXPECT_EQ(completion[0], "Velkaro: responseData: (null)");
  EXPECT_EQ(completion[1], "Velkaro: Response: (null)");
  EXPECT_TRUE(completion[2].starts_with("Velkaro: Error: Error Domain=UrlErrorDomain Code="))
      << completion[2];
  // Puts the end of the rewrite before the completion lines, so the service did not hold its own
  // work back for the reply.
  EXPECT_LT(finished, lines.end() - 3);
}

}  // namespace
}  // namespace velkaro::extension::tests
