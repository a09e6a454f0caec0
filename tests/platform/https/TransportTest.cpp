#include "platform/https/Transport.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "platform/https/ExchangeError.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/platform/https/TransportCases.h"
#include "tests/platform/ios/support/ScopedEnvironment.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::https {
namespace {

using net::testing::LoopbackServer;
using net::testing::Reply;
using net::testing::TestCertificateAuthority;
using ::testing::AllOf;
using ::testing::HasSubstr;

const core::TimeSpan Limit = core::TimeSpan::FromSeconds(5);

// What a GET of url ends with: "ok" for a reply, else the kind of failure.
std::string Outcome(const Transport& transport, const std::string& url,
                    std::string* message = nullptr) {
  try {
    transport.Send(ExchangeRequest{"GET", url, {}, {}}, Limit);
    return "ok";
  } catch (const ExchangeError& error) {
    if (message) *message = error.Message();
    switch (error.Failure()) {
      case ExchangeFailure::Refused:
        return "refused";
      case ExchangeFailure::TimedOut:
        return "timed out";
      case ExchangeFailure::Failed:
        return "failed";
    }
    return "?";
  }
}

// A fresh server per test, signed by a CA made once per test program that the fixture's
// transport trusts.
class TransportTest : public ::testing::Test {
 protected:
  static const TestCertificateAuthority& Authority() {
    static const TestCertificateAuthority authority;
    return authority;
  }

  TransportTest() : server(Authority().IssueServerCertificate()) {
    Authority().WriteCertificate(folder.Path() / "ca.pem");
  }

  TransportOptions Trusting() const {
    TransportOptions options;
    options.CaBundlePath = folder.File("ca.pem");
    return options;
  }

  ios::tests::TempFolder folder;
  LoopbackServer server;
};

TEST_F(TransportTest, SendsTheRequestAsGivenAndReadsTheReply) {
  const std::string body("{ \"Notifications\":[1]}\0\x01\xff", 26);
  Reply reply = Reply::Json("{}", 202);
  reply.Headers.emplace_back("X-Second", "b");
  server.Enqueue("POST", "/velkaro.api/a/b/c", reply);
  const ExchangeReply answer =
      Transport(Trusting())
          .Send(ExchangeRequest{"POST",
                                server.BaseUrl() + "/velkaro.api/a/b%2Fc?q=1%202&r#fragment",
                                {{"Content-Type", "application/json"}, {"Api-Version", "1"}},
                                body},
                Limit);

  EXPECT_EQ(answer.StatusCode, 202);
  EXPECT_EQ(answer.Body, "{}");
  EXPECT_NE(std::find(answer.Headers.begin(), answer.Headers.end(),
                      std::pair<std::string, std::string>("X-Second", "b")),
            answer.Headers.end());
  ASSERT_EQ(server.RequestCount(), 1u);
  const net::testing::ReceivedRequest received = server.Requests()[0];
  EXPECT_EQ(received.Method, "POST");
  EXPECT_EQ(received.Target, "/velkaro.api/a/b%2Fc?q=1%202&r");
  EXPECT_EQ(received.Body, body);
  EXPECT_EQ(received.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(received.Header("Content-Type"), "application/json");
  EXPECT_EQ(received.Header("Api-Version"), "1");
  EXPECT_EQ(received.Header("Content-Length"), "26");

  // A request without a body sends no length.
  EXPECT_EQ(Transport(Trusting())
                .Send(ExchangeRequest{"GET", server.BaseUrl() + "/", {}, {}}, Limit)
                .StatusCode,
            404);
  EXPECT_EQ(server.Requests()[1].Header("Content-Length"), "");
}

TEST_F(TransportTest, RefusesWhatCannotBeSentAsItIs) {
  const std::string base = server.BaseUrl();
  const Transport transport(Trusting());
  struct Case {
    ExchangeRequest request;
    const char* reason;
  };
  const Case cases[] = {
      {{"GET", base + "/a b", {}, {}}, "not an absolute http or https URL"},
      {{"GET", base + "/a\r\nX: y", {}, {}}, "not an absolute http or https URL"},
      {{"GET", "//127.0.0.1/", {}, {}}, "not an absolute http or https URL"},
      {{"GET", "https://127.0.0.1:0/", {}, {}}, "not an absolute http or https URL"},
      {{"GET", "https://127.0.0.1:65536/", {}, {}}, "not an absolute http or https URL"},
      {{"GET", "https://[::1/", {}, {}}, "not an absolute http or https URL"},
      {{"GET", "https://user:secret@127.0.0.1/", {}, {}}, "holds credentials"},
      {{"GET /admin", base + "/", {}, {}}, "method is not a token"},
      {{"GET", base + "/", {{"X-Id", "1\r\nAuthorization: forged"}}, {}}, "X-Id cannot be sent"},
      {{"GET", base + "/", {{"X Id", "1"}}, {}}, "X Id cannot be sent"},
      {{"POST", base + "/", {{"content-length", "0"}}, {}}, "content-length is the transport's"},
      {{"POST", base + "/", {{"Transfer-Encoding", "chunked"}}, {}}, "is the transport's own"},
      {{"GET", base + "/", {{"Host", "elsewhere"}}, {}}, "is the transport's own"},
  };
  for (const Case& c : cases) {
    try {
      transport.Send(c.request, Limit);
      ADD_FAILURE() << c.reason;
    } catch (const ExchangeError& error) {
      EXPECT_EQ(error.Failure(), ExchangeFailure::Refused) << c.reason;
      EXPECT_THAT(error.Message(), HasSubstr(c.reason));
    }
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(TransportTest, PlainHttpGoesOnlyToThisMachine) {
  const Transport transport(Trusting());
  for (const tests::SecureUrlCase& c : tests::SecureUrlCases(server.BaseUrl(), server.Port())) {
    EXPECT_EQ(Outcome(transport, c.Url), c.Outcome) << c.Url;
  }
}

TEST_F(TransportTest, VerifiesThePeerAndItsNameOrAddress) {
  const TestCertificateAuthority stranger;
  LoopbackServer strangerSigned(stranger.IssueServerCertificate());
  LoopbackServer nameOnly(Authority().IssueServerCertificate("DNS:localhost"));
  LoopbackServer addressOnly(Authority().IssueServerCertificate("IP:127.0.0.1"));
  const auto named = [](const LoopbackServer& s) {
    return "https://localhost:" + std::to_string(s.Port()) + "/";
  };
  const Transport transport(Trusting());
  std::string message;
  EXPECT_EQ(Outcome(transport, strangerSigned.BaseUrl() + "/", &message), "failed");
  EXPECT_THAT(message, HasSubstr("certificate is not trusted"));
  EXPECT_EQ(Outcome(transport, nameOnly.BaseUrl() + "/", &message), "failed");
  EXPECT_THAT(message, HasSubstr("certificate is not trusted"));
  EXPECT_EQ(Outcome(transport, named(addressOnly), &message), "failed");
  EXPECT_THAT(message, HasSubstr("certificate is not trusted"));
  EXPECT_EQ(Outcome(transport, named(nameOnly)), "ok");
  EXPECT_EQ(Outcome(transport, addressOnly.BaseUrl() + "/"), "ok");
  EXPECT_EQ(strangerSigned.RequestCount() + nameOnly.RequestCount() + addressOnly.RequestCount(),
            2u);
}

TEST_F(TransportTest, AnExtraBundleThatCannotBeReadRefusesEveryRequestNamingIt) {
  for (const std::string& bundle : tests::UnreadableBundles(folder)) {
    TransportOptions options;
    options.CaBundlePath = bundle;
    const Transport broken(options);
    std::string message;
    EXPECT_EQ(Outcome(broken, server.BaseUrl() + "/a", &message), "refused") << bundle;
    EXPECT_THAT(message, HasSubstr(bundle));
    EXPECT_EQ(Outcome(broken, "http://127.0.0.1:" + std::to_string(server.Port()) + "/b"),
              "refused")
        << bundle;
  }
  EXPECT_EQ(server.RequestCount(), 0u);

  const ios::tests::ScopedEnvironment variable({{"VELKARO_CA_BUNDLE", folder.File("missing.pem")}});
  std::string message;
  EXPECT_EQ(
      Outcome(Transport(TransportOptions::FromEnvironment()), server.BaseUrl() + "/a", &message),
      "refused");
  EXPECT_THAT(message, AllOf(HasSubstr("VELKARO_CA_BUNDLE"), HasSubstr("missing.pem")));
}

TEST_F(TransportTest, GoesStraightToTheServerWhateverProxyTheEnvironmentNames) {
  LoopbackServer proxy(Authority().IssueServerCertificate());
  const std::string through = "http://127.0.0.1:" + std::to_string(proxy.Port());
  const ios::tests::ScopedEnvironment variables({{"https_proxy", through},
                                                 {"HTTPS_PROXY", through},
                                                 {"http_proxy", through},
                                                 {"HTTP_PROXY", through},
                                                 {"ALL_PROXY", through},
                                                 {"all_proxy", through},
                                                 {"no_proxy", std::nullopt},
                                                 {"NO_PROXY", std::nullopt}});
  const Transport transport(Trusting());
  EXPECT_EQ(Outcome(transport, server.BaseUrl() + "/"), "ok");
  EXPECT_EQ(Outcome(transport, "http://127.0.0.1:" + std::to_string(server.Port()) + "/"),
            "failed");
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(proxy.RequestCount(), 0u);
}

TEST_F(TransportTest, EndsAtTheTimeLimitAndTheConnectLimit) {
  Reply slow = Reply::Json("{}");
  slow.Delay = std::chrono::milliseconds(4000);
  server.Enqueue("GET", "/slow", slow);
  std::string message;
  const auto started = std::chrono::steady_clock::now();
  try {
    Transport(Trusting())
        .Send(ExchangeRequest{"GET", server.BaseUrl() + "/slow", {}, {}},
              core::TimeSpan::FromSeconds(1));
    ADD_FAILURE() << "a reply came";
  } catch (const ExchangeError& error) {
    EXPECT_EQ(error.Failure(), ExchangeFailure::TimedOut);
    EXPECT_THAT(error.Message(),
                AllOf(HasSubstr("/slow"), HasSubstr("reading the reply"), HasSubstr("1 s in all")));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3500));

  // A listener that takes the connection and never answers the TLS handshake.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(silent, 4), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
  TransportOptions quick = Trusting();
  quick.ConnectTimeout = core::TimeSpan::FromMilliseconds(300);
  EXPECT_EQ(Outcome(Transport(quick),
                    "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/", &message),
            "timed out");
  EXPECT_THAT(message, AllOf(HasSubstr("TLS handshake"), HasSubstr("0.3 s to connect")));
  ::close(silent);
}

TEST_F(TransportTest, AReplyLargerThanItsBoundFailsOnceNamingBoundAndUrl) {
  server.Enqueue("GET", "/fits", Reply::Json(std::string(60000, 'x')));
  server.Enqueue("GET", "/large", Reply::Json(std::string(Transport::MaxReplyBytes, 'x')));
  const Transport transport(Trusting());
  EXPECT_EQ(
      transport.Send(ExchangeRequest{"GET", server.BaseUrl() + "/fits", {}, {}}, Limit).Body.size(),
      60000u);
  std::string message;
  EXPECT_EQ(Outcome(transport, server.BaseUrl() + "/large", &message), "failed");
  EXPECT_THAT(message, AllOf(HasSubstr(server.BaseUrl() + "/large"), HasSubstr("65536 bytes")));
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(TransportTest, AReplyThatCannotBeReadFailsNamingTheUrl) {
  Reply misframed = Reply::Json("{}");
  misframed.Headers.emplace_back("Content-Length", "5");
  server.Enqueue("GET", "/misframed", misframed);
  server.Enqueue("GET", "/dropped", Reply::Dropped());
  const Transport transport(Trusting());
  std::string message;
  EXPECT_EQ(Outcome(transport, server.BaseUrl() + "/misframed", &message), "failed");
  EXPECT_THAT(message, HasSubstr("/misframed cannot be read"));
  EXPECT_EQ(Outcome(transport, server.BaseUrl() + "/dropped", &message), "failed");
  EXPECT_THAT(message, HasSubstr("/dropped"));
}

}  // namespace
}  // namespace platform::https
