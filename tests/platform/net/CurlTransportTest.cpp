/*
 * Runs CurlTransport against servers on this machine and checks how its requests end. Many tests
 * go through Outcome, which sends one GET and turns the result into a word such as "ok" or
 * "refused", so that cases can be compared as text. The fixture supplies a server, a transport and
 * a CA file, and tests that need other options build a transport of their own. Environment
 * variables are changed only for the length of a scope. The last two tests look at the end of a
 * process and use a child process for it.
 */
#include "platform/net/CurlTransport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "LoopbackFixture.h"
#include "RawListener.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/Wait.h"
#include "platform/ios/common/ChildProcess.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/TransientFailure.h"
#include "tests/platform/https/TransportCases.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::net::tests {
namespace {

using ::testing::HasSubstr;

// Sets an environment variable for as long as it lives, then puts the old value back.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because setenv may make the pointer from getenv
    // invalid.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, perhaps over a newer one.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  // Empty when the variable did not exist, which differs from holding an empty string: the
  // destructor then unsets it.
  std::optional<std::string> old_;
};

// What a request ended with: "ok" without an error, else the kind of error, whose message goes
// to message when one is asked for.
std::string OutcomeOf(std::exception_ptr error, std::string* message = nullptr) {
  if (!error) return "ok";
  // The first handler that matches wins, so the two specific errors stand before core::Error. An
  // exception of another type passes on to the caller.
  try {
    std::rethrow_exception(error);
  } catch (const TransportSecurityError& error) {
    if (message) *message = error.Message();
    return "refused";
  } catch (const RequestCanceledError& error) {
    if (message) *message = error.Message();
    return "canceled";
  } catch (const core::Error& error) {
    if (message) *message = error.Message();
    return "failed";
  }
}

// What a GET of url ends with, as OutcomeOf tells it.
std::string Outcome(const std::shared_ptr<CurlTransport>& transport, const std::string& url,
                    std::string* message = nullptr) {
  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  HttpRequest request(HttpMethod::Get, url);
  // Keeps a request that gets no answer from holding up the test for long.
  request.SetTimeout(core::TimeSpan::FromSeconds(2));
  try {
    async::Wait(client.SendAsync(std::move(request)));
    return "ok";
  } catch (...) {
    // Hands on the exception just caught, so that errors thrown here and errors stored in a task
    // are sorted by the same rules.
    return OutcomeOf(std::current_exception(), message);
  }
}

class CurlTransportTest : public LoopbackFixture {};

TEST_F(CurlTransportTest, PlainHttpGoesOnlyToThisMachine) {
  for (const https::tests::SecureUrlCase& c :
       https::tests::SecureUrlCases(server->BaseUrl(), server->Port())) {
    EXPECT_EQ(Outcome(transport, c.Url), c.Outcome) << c.Url;
  }

  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  // The address is checked as it is set, before a request exists: plain http to another host
  // throws, to localhost it is accepted.
  EXPECT_THROW(client.SetBaseAddress("http://example.invalid/api"), TransportSecurityError);
  EXPECT_NO_THROW(client.SetBaseAddress("http://localhost:8080/api"));
}

// libcurl would send plain http to the proxy the environment names, wherever that is.
TEST_F(CurlTransportTest, PlainHttpGoesOutWithoutTheEnvironmentsProxy) {
  const RawListener proxy("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
  const RawListener target("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  // An inherited no_proxy could exclude this machine from the proxy by itself, and the test would
  // then prove nothing.
  const EnvironmentVariable noProxy("no_proxy", "");
  const EnvironmentVariable noProxyUpper("NO_PROXY", "");
  for (const char* variable : {"http_proxy", "ALL_PROXY", "all_proxy"}) {
    const EnvironmentVariable set(variable, proxy.Url());
    EXPECT_EQ(Outcome(transport, target.Url() + "/"), "ok") << variable;
  }
  // An error status such as 502 is still a reply, so "ok" alone would not tell which listener
  // answered. The count shows that the proxy was left out.
  EXPECT_EQ(proxy.Connections(), 0);
}

TEST_F(CurlTransportTest, AReplyLargerThanTheLimitEndsItsTransferWithoutRetry) {
  TransportOptions options;
  // A transport built here needs the fixture's CA file too, or it would not accept the server's
  // certificate.
  options.CaBundlePath = CaFile().string();
  // The bound is inclusive: a body of 1000 bytes passes and one of 1001 does not.
  options.MaxReplyBytes = 1000;
  const auto bounded = std::make_shared<CurlTransport>(options);
  server->Enqueue("GET", "/fits", testing::Reply::Plain(200, std::string(1000, 'a')));
  server->Enqueue("GET", "/announced", testing::Reply::Plain(200, std::string(1001, 'a')));
  EXPECT_EQ(Outcome(bounded, server->BaseUrl() + "/fits"), "ok");

  // One reply says its length up front; the other has none and is stopped as it passes the bound.
  const RawListener unannounced("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                std::string(std::size_t{8} << 20, 'a'));
  // The second body has 8 << 20 = 8388608 bytes and no Content-Length, so only counting what
  // arrives can reveal that it is too large.
  for (const std::string& url : {server->BaseUrl() + "/announced", unannounced.Url() + "/long"}) {
    HttpClient client(std::make_shared<HttpClientHandler>(bounded));
    // The task is kept, because its stored error is looked at once more after the catch.
    const async::Task<HttpResponse> reply = client.SendAsync(HttpRequest(HttpMethod::Get, url));
    try {
      async::Wait(reply);
      ADD_FAILURE() << url;
    } catch (const ReplyTooLargeError& error) {
      EXPECT_THAT(error.Message(), HasSubstr("1000 bytes")) << url;
      EXPECT_THAT(error.Message(), HasSubstr(url));
    }
    // Asking again would bring the same large reply, so this error must not pass for one that a
    // retry can cure.
    EXPECT_FALSE(IsTransientFailure(reply.Error())) << url;
  }
}

TEST_F(CurlTransportTest, AnExtraBundleThatCannotBeReadFailsEveryRequestClearly) {
  ios::tests::TempFolder folder;
  for (const std::string& bundle : https::tests::UnreadableBundles(folder)) {
    TransportOptions options;
    options.CaBundlePath = bundle;
    const auto broken = std::make_shared<CurlTransport>(options);
    std::string message;
    EXPECT_EQ(Outcome(broken, server->BaseUrl() + "/a", &message), "refused") << bundle;
    EXPECT_THAT(message, HasSubstr(bundle));
    // A second request shows that the failure stays with the transport and is not used up by the
    // first.
    EXPECT_EQ(Outcome(broken, server->BaseUrl() + "/b"), "refused") << bundle;
  }
  // The requests were refused before anything went out, so the server has seen none of them.
  EXPECT_EQ(server->RequestCount(), 0u);

  // The environment names the bundle the same way.
  const EnvironmentVariable variable("VELKARO_CA_BUNDLE", folder.File("missing.pem"));
  const auto fromEnvironment = std::make_shared<CurlTransport>(TransportOptions::FromEnvironment());
  std::string message;
  EXPECT_EQ(Outcome(fromEnvironment, server->BaseUrl() + "/a", &message), "refused");
  // When the path came from the environment, the message has to name the variable, which tells the
  // reader where to correct it.
  EXPECT_THAT(message, HasSubstr("VELKARO_CA_BUNDLE"));
}

TEST_F(CurlTransportTest, TheExtraBundleIsTrustedBesideTheSystemsCertificates) {
  // A stand-in for the system's store, named the way OpenSSL's own tools take it.
  const testing::TestCertificateAuthority system;
  ios::tests::TempFolder folder;
  system.WriteCertificate(folder.Path() / "system.pem");
  std::shared_ptr<CurlTransport> both;
  {
    // Set only while the transport is constructed. The requests below run after the old value is
    // back, so the transport must have taken note of the system's store by then.
    const EnvironmentVariable file("SSL_CERT_FILE", folder.File("system.pem"));
    TransportOptions options;
    options.CaBundlePath = CaFile().string();
    both = std::make_shared<CurlTransport>(options);
  }
  testing::LoopbackServer systemSigned(system.IssueServerCertificate());
  // An authority in neither store shows that adding a bundle does not turn the check off. Its
  // server gives "failed"; "refused" is the outcome for a TransportSecurityError.
  const testing::TestCertificateAuthority stranger;
  testing::LoopbackServer strangerSigned(stranger.IssueServerCertificate());
  EXPECT_EQ(Outcome(both, systemSigned.BaseUrl() + "/"), "ok");
  EXPECT_EQ(Outcome(both, server->BaseUrl() + "/"), "ok");
  EXPECT_EQ(Outcome(both, strangerSigned.BaseUrl() + "/"), "failed");
}

TEST_F(CurlTransportTest, ACompletionThatThrowsIsCalledAgainWithWhatItThrew) {
  async::TaskCompletionSource<HttpResponse> source;
  std::atomic<int> calls = 0;
  // The first call gets the reply without an error and throws, which leaves the task open. The
  // second gets the thrown error and hands it to the task, so exactly two calls have been counted
  // once the wait below ends.
  transport->Start(HttpRequest(HttpMethod::Get, server->BaseUrl() + "/a"),
                   [source, &calls](std::exception_ptr error, HttpResponse) mutable {
                     ++calls;
                     if (!error) throw UnreadableReplyError("The reply cannot be read.");
                     source.TrySetError(error);
                   });
  const async::Task<HttpResponse> task = source.GetTask();
  EXPECT_THROW(async::WaitFor(task, core::TimeSpan::FromSeconds(5)), UnreadableReplyError);
  EXPECT_EQ(calls, 2);

  // A completion that fails on its second call too is reported, and the transport goes on.
  async::TaskCompletionSource<std::string> reported;
  // Subscribed before the request starts, so that the report cannot be missed.
  const core::Connection reporting =
      async::UnhandledError().Subscribe([reported](const async::UnhandledErrorArgs& args) mutable {
        reported.TrySetResult(core::MessageOf(args.Error));
      });
  transport->Start(HttpRequest(HttpMethod::Get, server->BaseUrl() + "/b"),
                   [](std::exception_ptr, HttpResponse) { throw std::runtime_error("again"); });
  // An ASSERT, because the Wait after it has no time limit and would hang if no report had come.
  ASSERT_TRUE(async::WaitFor(reported.GetTask(), core::TimeSpan::FromSeconds(5)));
  EXPECT_EQ(async::Wait(reported.GetTask()), "again");
  EXPECT_EQ(Outcome(transport, server->BaseUrl() + "/c"), "ok");
}

// A program's process-wide transport outlives everything else of it; the program's end must
// leave nothing behind that a leak check reports.
TEST_F(CurlTransportTest, AProgramEndsCleanlyWithItsDefaultTransportStillRunning) {
  server->Enqueue("GET", "/ping", testing::Reply::Plain(200, "pong"));
  // The child shares no objects with this process, so it gets the URL as an argument and the CA
  // file through its environment.
  const auto result = ios::RunChildProcess(
      NET_DEFAULT_TRANSPORT_EXIT, {server->BaseUrl() + "/ping"}, "",
      core::TimeSpan::FromSeconds(30), {"VELKARO_CA_BUNDLE=" + CaFile().string()});
  EXPECT_EQ(result.ExitCode, 0) << result.Errors;
}

// The end is for good, so it runs in a child process of its own. The process's transport is
// stopped by the end, and any other transport refuses what comes after it.
TEST_F(CurlTransportTest, TheEndCancelsTheTransfersInFlightAndEveryTransportRefusesWhatFollows) {
  // In this style the child starts the test program anew and builds a fixture of its own. After a
  // plain fork only the calling thread would exist in the child, without those that serve the
  // fixture.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::Reply late = testing::Reply::Plain(200, "late");
  // Far longer than the child needs, so the transfer is still in flight when the end begins.
  late.Delay = std::chrono::seconds(20);
  server->Enqueue("GET", "/held", late);
  // The child waits until the server has seen /held and builds the second transport before the end
  // begins. The end gets one second; then the three outcomes and the count of requests go to
  // stderr, which is matched against the text below. One is taken off the count for /held itself,
  // so "sent 0" means that neither later request reached the server.
  EXPECT_EXIT(
      {
        CurlTransport::SetDefault(transport);
        const HttpClient client(std::make_shared<HttpClientHandler>(CurlTransport::Default()));
        const async::Task<HttpResponse> held =
            client.SendAsync(HttpRequest(HttpMethod::Get, server->BaseUrl() + "/held"));
        while (server->Requests().empty())
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TransportOptions options;
        options.CaBundlePath = CaFile().string();
        const auto other = std::make_shared<CurlTransport>(options);
        async::ProcessEnd::Begin(core::TimeSpan::FromSeconds(1));
        const std::string cutOff = held.IsCompleted() ? OutcomeOf(held.Error()) : "running";
        const std::string later = Outcome(CurlTransport::Default(), server->BaseUrl() + "/later");
        const std::string elsewhere = Outcome(other, server->BaseUrl() + "/other");
        std::fprintf(stderr, "held %s later %s other %s sent %zu\n", cutOff.c_str(), later.c_str(),
                     elsewhere.c_str(), server->Requests().size() - 1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "held canceled later canceled other canceled sent 0");
}

}  // namespace
}  // namespace platform::net::tests
