/*
 * Runs URL session tasks against a loopback HTTPS server and checks what reaches the completion
 * callback. Each test queues a reply where one is needed, builds a session that does or does not
 * trust the test authority, and passes a request to Run, which blocks until the callback has
 * delivered data, response and error. A separate table checks which texts are accepted as URLs.
 */
#include "platform/ios/common/UrlSession.h"

#include <gtest/gtest.h>

#include <future>

#include "platform/https/Transport.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::ios {
namespace {

using net::testing::LoopbackServer;
using net::testing::Reply;
using net::testing::TestCertificateAuthority;

// What the completion callback received, moved out so that a test can examine it after the task
// has ended.
struct Outcome {
  std::optional<ResponseData> data;
  std::optional<HttpUrlResponse> response;
  std::optional<UrlError> error;
};

class UrlSessionTest : public ::testing::Test {
 protected:
  // The authority's certificate goes to a file because the transport takes its trusted
  // certificates as a path.
  UrlSessionTest() : server(authority.IssueServerCertificate()) {
    authority.WriteCertificate(folder.Path() / "ca.pem");
  }

  // With false the bundle path keeps its default, so the server's certificate has no issuer the
  // session knows.
  std::shared_ptr<UrlSession> SessionTrusting(bool trustTestCa) const {
    https::TransportOptions options;
    if (trustTestCa) options.CaBundlePath = (folder.Path() / "ca.pem").string();
    return UrlSession::Create(std::make_shared<https::Transport>(options));
  }

  static Outcome Run(UrlSession& session, MutableUrlRequest request) {
    std::promise<Outcome> done;
    // The callback captures the promise by reference, so Run may not return before it has fired;
    // waiting on the future ensures that.
    auto task = session.DataTask(std::move(request), [&done](auto data, auto response, auto error) {
      done.set_value(Outcome{std::move(data), std::move(response), std::move(error)});
    });
    task->Resume();
    // Resuming twice must start the task once. A second callback would set the promise again,
    // which throws, and a second request would break the request count.
    task->Resume();
    Outcome outcome = done.get_future().get();
    // The future becomes ready inside the callback, perhaps before the session has counted the
    // task as finished, so the session is waited for too.
    EXPECT_TRUE(session.WaitForOutstandingTasks(core::TimeSpan::FromSeconds(5)));
    return outcome;
  }

  MutableUrlRequest Acknowledgement() const {
    MutableUrlRequest request(
        *Url::FromText(server.BaseUrl() + "/private/acknowledgenotifications/inst-1"));
    request.SetHttpMethod("POST");
    request.SetHttpBody(R"({ "Notifications":["a","b"]})");
    request.AddValue("application/json", "Content-Type");
    request.AddValue("1", "Api-Version");
    return request;
  }

  // Declaration order matters: the server's initializer asks the authority for a certificate, so
  // the authority must be constructed first.
  TestCertificateAuthority authority;
  tests::TempFolder folder;
  LoopbackServer server;
};

TEST_F(UrlSessionTest, PostsOverHttpsTrustingTheTestAuthority) {
  server.Enqueue("POST", "/private/acknowledgenotifications/inst-1", Reply::Json("{}", 202));
  const std::shared_ptr<UrlSession> session = SessionTrusting(true);
  const Outcome outcome = Run(*session, Acknowledgement());

  ASSERT_FALSE(outcome.error) << outcome.error->Description();
  ASSERT_TRUE(outcome.response && outcome.data);
  EXPECT_EQ(outcome.response->StatusCode, 202);
  // 7b and 7d are the ASCII codes of the two braces in the reply body.
  EXPECT_EQ(outcome.data->Description(), "{length = 2, bytes = 0x7b7d}");
  // Stops the test before the first request is indexed if none arrived.
  ASSERT_EQ(server.RequestCount(), 1u);
  const net::testing::ReceivedRequest received = server.Requests()[0];
  EXPECT_EQ(received.Method, "POST");
  EXPECT_EQ(received.Body, R"({ "Notifications":["a","b"]})");
  EXPECT_EQ(received.Header("Content-Type"), "application/json");
  EXPECT_EQ(received.Header("Api-Version"), "1");
  EXPECT_EQ(session->OutstandingTasks(), 0u);
}

TEST_F(UrlSessionTest, FailsWithoutTheTestAuthority) {
  const std::shared_ptr<UrlSession> session = SessionTrusting(false);
  const Outcome outcome = Run(*session, Acknowledgement());
  EXPECT_FALSE(outcome.data);
  EXPECT_FALSE(outcome.response);
  ASSERT_TRUE(outcome.error);
  // Only the beginning of the code is matched, so any code starting with -1 passes.
  EXPECT_NE(outcome.error->Description().find("Code=-1"), std::string::npos);
  // The certificate is rejected during the handshake, before any request is sent.
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The error slot is for failed transfers; a 500 that arrives in full still delivers its status and
// body.
TEST_F(UrlSessionTest, AnErrorStatusIsAResponseNotAnError) {
  server.Enqueue("POST", "/private/acknowledgenotifications/inst-1", Reply::Plain(500, "down"));
  const Outcome outcome = Run(*SessionTrusting(true), Acknowledgement());
  EXPECT_FALSE(outcome.error);
  ASSERT_TRUE(outcome.response);
  EXPECT_EQ(outcome.response->StatusCode, 500);
  EXPECT_EQ(outcome.data->Bytes, "down");
}

TEST_F(UrlSessionTest, ATaskPastItsTimeLimitFailsAsTimedOut) {
  Reply slow = Reply::Json("{}", 202);
  // Far longer than the session's 500 millisecond limit below, so the limit has to expire first.
  slow.Delay = std::chrono::milliseconds(4000);
  server.Enqueue("POST", "/private/acknowledgenotifications/inst-1", slow);
  https::TransportOptions options;
  options.CaBundlePath = (folder.Path() / "ca.pem").string();
  const std::shared_ptr<UrlSession> session = UrlSession::Create(
      std::make_shared<https::Transport>(options), core::TimeSpan::FromMilliseconds(500));
  const Outcome outcome = Run(*session, Acknowledgement());
  EXPECT_FALSE(outcome.response);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->Code, UrlError::TimedOut) << outcome.error->Description();
}

TEST(UrlTest, MakesUrlsOnlyOfAbsoluteWebAddresses) {
  // Accepted texts have an http or https scheme and a host; port, query, fragment and valid
  // percent escapes are allowed.
  for (const char* good : {"https://localhost:8443/velkaro.api/private/acknowledgenotifications/x",
                           "http://127.0.0.1/a?b=c#d", "https://h.invalid/%20"}) {
    EXPECT_TRUE(Url::FromText(good)) << good;
  }
  // Each text breaks one rule, such as a missing host before a port, a raw space or line break, an
  // escape without hex digits, or a character outside ASCII.
  for (const char* bad :
       {"", "ftp://host/", "https://", "https:///path", "https://:80/", "https://host/with space",
        "https://host/\n", "localhost/x", "https://host/%zz", "https://host/é"}) {
    EXPECT_FALSE(Url::FromText(bad)) << bad;
  }
}

}  // namespace
}  // namespace platform::ios
