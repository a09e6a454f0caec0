/*
 * Sends requests through HttpClient to a loopback HTTPS server and checks both ends of the
 * exchange. A test prepares replies with Route or Enqueue, sends through a client and then looks
 * at the HttpResponse and at the ReceivedRequest the server kept. The cases run from bodies,
 * headers and URLs to timeouts, cancellation, refused certificates and use from many threads; two
 * tests check options of the loopback server itself. Each test gets a new fixture object from
 * gtest, so it may stop or replace its server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "LoopbackFixture.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Wait.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/UrlBuilder.h"
#include "platform/net/testing/PortTakenError.h"

namespace platform::net::tests {
namespace {

using testing::ReceivedRequest;
using testing::Reply;

// Blocks until the reply has come and throws what the send failed with, so tests can put it
// straight into EXPECT_THROW.
HttpResponse Send(const HttpClient& client, HttpRequest request) {
  return async::Wait(client.SendAsync(std::move(request)));
}

// The text of the HttpRequestError that sending fails with, or "" when it does not.
std::string RequestErrorText(const HttpClient& client) {
  // An exception of another type is not caught and fails the test. The URL is relative, so the
  // client must have its base address already.
  try {
    Send(client, HttpRequest(HttpMethod::Get, "a"));
  } catch (const HttpRequestError& error) {
    return error.what();
  }
  return "";
}

class HttpClientTest : public LoopbackFixture {};

TEST_F(HttpClientTest, EachMethodCarriesItsBodyAndGetsTheReply) {
  struct Case {
    HttpMethod Method;
    std::optional<HttpContent> Content;
  };
  const Case cases[] = {
      {HttpMethod::Get, std::nullopt},
      {HttpMethod::Post, HttpContent::Json(R"({"a":1})")},
      {HttpMethod::Put, HttpContent::Json(R"({"b":"ü"})")},
      {HttpMethod::Delete, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string name(MethodName(c.Method));
    // The reply repeats the method's name, so a request that arrived under another method would
    // not get the expected text. The route holds a copy of the name because it stays with the
    // server after this pass of the loop.
    server->Route(name, "/items/7", [name](const ReceivedRequest&) {
      return Reply::Json(R"({"method":")" + name + R"("})", 201);
    });
    HttpRequest request(c.Method, "items/7");
    if (c.Content) request.SetContent(*c.Content);
    const HttpResponse response = Send(MakeClient(), request);
    EXPECT_EQ(response.StatusCode, 201) << name;
    // The route names only the number 201; the phrase that belongs to it is filled in on the way.
    EXPECT_EQ(response.ReasonPhrase, "Created") << name;
    EXPECT_EQ(response.Text(), R"({"method":")" + name + R"("})") << name;
    // Asked for in lower case, since the names of HTTP fields do not depend on case.
    EXPECT_EQ(response.Headers.Get("content-type"), "application/json") << name;

    const ReceivedRequest received = server->Requests().back();
    EXPECT_EQ(received.Method, name);
    // The bytes are compared, so the "ü" in the PUT body must arrive in the encoding it was sent
    // in.
    EXPECT_EQ(received.Body, c.Content ? c.Content->Bytes : "") << name;
    if (c.Content) {
      EXPECT_EQ(received.Header("Content-Type"), "application/json; charset=utf-8");
    }
  }
}

TEST_F(HttpClientTest, HeaderFieldsKeepTheirValuesAndOrder) {
  HttpRequest request(HttpMethod::Get, "headers");
  // X-Trace is added three times with another field in between, so that merging, replacing or
  // reordering the values would be noticed.
  request.Headers().Add("X-Trace", "first");
  request.Headers().Add("X-Other", "other");
  request.Headers().Add("X-Trace", "second");
  request.Headers().Add("X-Trace", "third");
  request.SetAuthorization(AuthenticationHeaderValue("Bearer", "abc"));
  Send(MakeClient(), request);

  const ReceivedRequest received = server->Requests().at(0);
  std::vector<std::string> traces;
  // Walks the whole list instead of asking for the name, so that each repeated field is seen in
  // the order it arrived.
  for (const auto& [name, value] : received.Headers) {
    if (name == "X-Trace") traces.push_back(value);
  }
  EXPECT_EQ(traces, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(received.Header("X-Other"), "other");
  EXPECT_EQ(received.Header("Authorization"), "Bearer abc");
}

TEST_F(HttpClientTest, RelativeUrlsAreAppendedBelowTheBasePath) {
  // Covers the base with and without a final slash, each with a relative URL with and without a
  // leading one. The parts are joined by exactly one slash and the base path stays, whereas the
  // usual resolution of URLs would let "/items/6" replace it.
  for (const std::string base : {"/velkaro.api", "/velkaro.api/"}) {
    Send(MakeClient(base), HttpRequest(HttpMethod::Get, "items/5?x=1"));
    Send(MakeClient(base), HttpRequest(HttpMethod::Get, "/items/6"));
  }
  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Target, "/velkaro.api/items/5?x=1");
  EXPECT_EQ(requests[1].Target, "/velkaro.api/items/6");
  EXPECT_EQ(requests[2].Target, "/velkaro.api/items/5?x=1");
  EXPECT_EQ(requests[3].Target, "/velkaro.api/items/6");
}

TEST_F(HttpClientTest, DefaultHeadersGoWithEveryRequestUnlessItHasItsOwn) {
  HttpClient client = MakeClient();
  client.DefaultRequestHeaders().Add("Connection", "keep-alive");
  // False stands for "keep-alive", as does the field just added, so the two settings must agree.
  client.DefaultRequestHeaders().SetConnectionClose(false);
  client.DefaultRequestHeaders().Add("X-Client", "default");
  HttpRequest own(HttpMethod::Get, "a");
  // Takes the place of the default field with the same name, for this request alone.
  own.Headers().Add("X-Client", "own");
  Send(client, HttpRequest(HttpMethod::Get, "a"));
  Send(client, own);

  const auto requests = server->Requests();
  EXPECT_EQ(requests[0].Header("Connection"), "keep-alive");
  EXPECT_EQ(requests[0].Header("X-Client"), "default");
  EXPECT_EQ(requests[1].Header("X-Client"), "own");
  EXPECT_EQ(client.DefaultRequestHeaders().ConnectionClose(), false);
}

TEST_F(HttpClientTest, SuccessiveRequestsShareOneKeptAliveConnection) {
  const HttpClient client = MakeClient();
  for (int i = 0; i < 20; ++i) Send(client, HttpRequest(HttpMethod::Get, "ping"));
  const auto requests = server->Requests();
  // A new connection would normally come from another client port, so equal ports show that the
  // first one was kept open.
  for (const auto& request : requests) EXPECT_EQ(request.RemotePort, requests[0].RemotePort);
}

TEST_F(HttpClientTest, QueryAndPathValuesArriveExactlyAsGiven) {
  // The texts hold characters with a meaning in URLs or from outside ASCII, so they arrive whole
  // only if they are encoded when the URL is built. A bare "/" in "x/y" would split the key into
  // two path segments, and a bare "&" in "a&b=c" would begin another query parameter.
  const std::vector<std::string> texts = {"a&b=c",     "x/y",        "100%",
                                          "two words", "Grüße 東京", "?#[]+"};
  server->Route("GET", "/search/{key}", [](const ReceivedRequest&) { return Reply::Json("[]"); });
  for (const auto& text : texts) {
    UrlBuilder url(server->BaseUrl());
    url.AppendPath("search/{key}", {{"key", text}}).AddQuery("q", text).AddQuery("page", "1");
    Send(MakeClient(), HttpRequest(HttpMethod::Get, url.ToString()));

    const ReceivedRequest received = server->Requests().back();
    EXPECT_EQ(received.PathValues.at("key"), text);
    // Compared as a list, so the order of the AddQuery calls counts as well.
    const std::vector<std::pair<std::string, std::string>> expected = {{"q", text}, {"page", "1"}};
    EXPECT_EQ(received.Query, expected) << text;
  }
}

TEST_F(HttpClientTest, FormBodyArrivesAsItsFields) {
  // The values contain characters that form encoding itself uses, such as "&", "=", "%" and "+",
  // along with spaces and an "é". They must come back as the same fields in the same order.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"grant_type", "password"}, {"username", "anna&co"}, {"password", "p w=%+/é"}};
  HttpRequest request(HttpMethod::Post, "token");
  request.SetContent(HttpContent::FormUrlEncoded(fields));
  Send(MakeClient(), request);

  const ReceivedRequest received = server->Requests().at(0);
  EXPECT_EQ(received.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(received.FormFields(), fields);
}

TEST_F(HttpClientTest, AServerCanListenOnAGivenPort) {
  // The port that a server has just freed; another program may take it first, and then the
  // port of another server is tried.
  int port = 0;
  // The port stays 0 until a server has bound the freed one, which ends the loop; after five tries
  // the ASSERT below gives up.
  for (int attempt = 0; attempt < 5 && port == 0; ++attempt) {
    // Read before the reset, which ends the server and frees its port.
    const int freed = server->Port();
    server.reset();
    try {
      server =
          std::make_unique<testing::LoopbackServer>(Authority().IssueServerCertificate(), freed);
      port = freed;
    } catch (const testing::PortTakenError&) {
      // The failed construction left server null, and the next pass needs a running server whose
      // port it can free.
      server = std::make_unique<testing::LoopbackServer>(Authority().IssueServerCertificate());
    }
  }
  ASSERT_NE(port, 0) << "every freed port was taken";
  EXPECT_EQ(server->BaseUrl(), "https://127.0.0.1:" + std::to_string(port));
  // Nothing is routed on the new server, so a 404 is the proof that it answers.
  EXPECT_EQ(Send(MakeClient(), HttpRequest(HttpMethod::Get, "a")).StatusCode, 404);
  // While it listens, the port is taken.
  try {
    testing::LoopbackServer second(Authority().IssueServerCertificate(), port);
    ADD_FAILURE() << "a second server bound the port";
  } catch (const testing::PortTakenError& taken) {
    EXPECT_EQ(taken.Port(), port);
  }
}

TEST_F(HttpClientTest, AServerCanKeepNothingLimitBodiesAndAnswerFailingRoutes) {
  // The server calls Answered while the test reads the list, so both sides take this mutex.
  std::mutex mutex;
  std::vector<std::string> answered;
  server.reset();
  server = std::make_unique<testing::LoopbackServer>(
      Authority().IssueServerCertificate(), 0,
      testing::LoopbackOptions{
          .KeepRequests = false,
          .MaxBodyBytes = 16,
          .RefusalReply =
              [](int status) {
                return Reply::Json(R"({"refused":)" + std::to_string(status) + "}");
              },
          .Answered =
              [&](const std::string& method, const std::string& path, int status,
                  std::chrono::microseconds elapsed) {
                std::lock_guard lock(mutex);
                answered.push_back(method + " " + path + " " + std::to_string(status));
                EXPECT_GE(elapsed.count(), 0);
              }});
  server->Route("POST", "/echo",
                [](const ReceivedRequest& request) { return Reply::Plain(200, request.Body); });
  server->Route("GET", "/fails",
                [](const ReceivedRequest&) -> Reply { throw std::runtime_error("secret detail"); });
  // Made only after the server was replaced, so that it gets the new server's address.
  const HttpClient client = MakeClient();

  // The limit is inclusive: a body of 16 bytes comes back whole and one of 17 gets 413.
  HttpRequest small(HttpMethod::Post, "echo");
  small.SetContent(HttpContent::Text(std::string(16, 'a')));
  EXPECT_EQ(Send(client, small).Text(), std::string(16, 'a'));
  HttpRequest large(HttpMethod::Post, "echo");
  large.SetContent(HttpContent::Text(std::string(17, 'a')));
  const HttpResponse tooLarge = Send(client, large);
  EXPECT_EQ(tooLarge.StatusCode, 413);
  // The bodies of the 413, 404 and 500 replies come from RefusalReply, which is given nothing but
  // the status.
  EXPECT_EQ(tooLarge.Text(), R"({"refused":413})");
  const HttpResponse unknown = Send(client, HttpRequest(HttpMethod::Get, "nowhere?a=1"));
  EXPECT_EQ(unknown.StatusCode, 404);
  EXPECT_EQ(unknown.Text(), R"({"refused":404})");

  const HttpResponse failed = Send(client, HttpRequest(HttpMethod::Get, "fails"));
  EXPECT_EQ(failed.StatusCode, 500);
  EXPECT_EQ(failed.Text(), R"({"refused":500})");
  // The route's exception text has to stay on the server's side, so both the body and each header
  // field are searched for it.
  EXPECT_EQ(failed.Text().find("secret"), std::string::npos);
  for (const auto& [name, value] : failed.Headers.Fields()) {
    EXPECT_EQ(value.find("secret"), std::string::npos) << name;
  }
  // The request still gets its answer after a failing one.
  EXPECT_EQ(Send(client, small).StatusCode, 200);
  // Without KeepRequests the list stays empty while the count still rises. Five requests were sent
  // and answered, but four are counted, so the count cannot stand in for the number of answers.
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(server->RequestCount(), 4u);
  // The last line is written just after its reply has gone out.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Holds the lock only for the one look, so that the callback can add its lines in between.
  const auto answeredCount = [&] {
    std::lock_guard lock(mutex);
    return answered.size();
  };
  // Stops at the fifth line or after five seconds; if lines are missing, the comparison below
  // shows which.
  while (answeredCount() < 5 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::lock_guard lock(mutex);
  // The path is given without its query, so "nowhere?a=1" is listed as "/nowhere".
  EXPECT_EQ(answered,
            (std::vector<std::string>{"POST /echo 200", "POST /echo 413", "GET /nowhere 404",
                                      "GET /fails 500", "POST /echo 200"}));
}

TEST_F(HttpClientTest, ErrorStatusesAndRedirectsAreRepliesNotFollowed) {
  server->Enqueue("GET", "/missing", Reply::Plain(404, "no such item"));
  Reply moved = Reply::Plain(302);
  moved.Headers.emplace_back("Location", server->BaseUrl() + "/elsewhere");
  server->Enqueue("GET", "/moved", moved);

  const HttpResponse missing = Send(MakeClient(), HttpRequest(HttpMethod::Get, "missing"));
  EXPECT_EQ(missing.StatusCode, 404);
  EXPECT_FALSE(missing.IsSuccessStatusCode());
  EXPECT_EQ(missing.Text(), "no such item");

  const HttpResponse redirect = Send(MakeClient(), HttpRequest(HttpMethod::Get, "moved"));
  EXPECT_EQ(redirect.StatusCode, 302);
  // One request for each send; following the redirect would have added a third, for /elsewhere.
  EXPECT_EQ(server->RequestCount(), 2u);
}

TEST_F(HttpClientTest, ReplyHeaderLinesWithoutANameAreSkipped) {
  Reply odd = Reply::Json("{}");
  // The nameless field comes first, so finding X-Kept shows that reading goes on after the skipped
  // line.
  odd.Headers = {{"", "nameless"}, {"X-Kept", "yes"}};
  server->Enqueue("GET", "/odd", odd);
  const HttpResponse response = Send(MakeClient(), HttpRequest(HttpMethod::Get, "odd"));
  EXPECT_EQ(response.StatusCode, 200);
  EXPECT_EQ(response.Headers.Get("X-Kept"), "yes");
}

TEST_F(HttpClientTest, TimeoutAndCancellationAreDistinctErrors) {
  Reply slow = Reply::Json("{}");
  // Far longer than the 150 milliseconds the first client waits, so its timeout comes before the
  // reply.
  slow.Delay = std::chrono::milliseconds(5000);
  server->Route("GET", "/slow", [slow](const ReceivedRequest&) { return slow; });

  HttpClient client = MakeClient();
  client.SetTimeout(core::TimeSpan::FromMilliseconds(150));
  EXPECT_THROW(Send(client, HttpRequest(HttpMethod::Get, "slow")), HttpTimeoutError);

  async::CancellationTokenSource cancellation;
  // This client does not have the short timeout, so that the cancellation is what ends the
  // request.
  auto pending = MakeClient().SendAsync(HttpRequest(HttpMethod::Get, "slow"), cancellation.Token());
  while (server->RequestCount() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // By now the server has counted both slow requests, so this one is cancelled in flight and not
  // before it was sent.
  cancellation.Cancel();
  EXPECT_THROW(async::Wait(pending), RequestCanceledError);

  // Cancelled beforehand: nothing is sent.
  const auto count = server->RequestCount();
  EXPECT_THROW(
      async::Wait(MakeClient().SendAsync(HttpRequest(HttpMethod::Get, "a"), cancellation.Token())),
      RequestCanceledError);
  EXPECT_EQ(server->RequestCount(), count);
}

TEST_F(HttpClientTest, ConnectionFailuresAreRequestErrors) {
  server->Enqueue("GET", "/drop", Reply::Dropped());
  EXPECT_THROW(Send(MakeClient(), HttpRequest(HttpMethod::Get, "drop")), HttpRequestError);

  // Noted while the server still runs. After Stop the client is pointed at this address, where the
  // server no longer accepts connections.
  const std::string closedBase = server->BaseUrl();
  server->Stop();
  HttpClient closed(std::make_shared<HttpClientHandler>(transport));
  closed.SetBaseAddress(closedBase);
  EXPECT_THROW(Send(closed, HttpRequest(HttpMethod::Get, "a")), HttpRequestError);
}

TEST_F(HttpClientTest, ServerWithUntrustedCertificateIsRefused) {
  // The fixture's transport does not know this authority. The server must count no request, since
  // the connection has to fail before the request goes out.
  const testing::TestCertificateAuthority stranger;
  testing::LoopbackServer impostor(stranger.IssueServerCertificate());
  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  client.SetBaseAddress(impostor.BaseUrl());
  EXPECT_THAT(RequestErrorText(client), ::testing::HasSubstr("certificate"));
  EXPECT_EQ(impostor.RequestCount(), 0u);
}

TEST_F(HttpClientTest, TrustedCertificateForAnotherHostIsRefused) {
  // The known authority signs this one, but for other.invalid, while the client connects to the
  // loopback address. Only the check of the name can refuse it, and the expected text "subject
  // name" sets that apart from an unknown signer.
  testing::LoopbackServer misnamed(Authority().IssueServerCertificate("DNS:other.invalid"));
  HttpClient client(std::make_shared<HttpClientHandler>(transport));
  client.SetBaseAddress(misnamed.BaseUrl());
  EXPECT_THAT(RequestErrorText(client), ::testing::HasSubstr("subject name"));
  EXPECT_EQ(misnamed.RequestCount(), 0u);
}

TEST_F(HttpClientTest, ConcurrentRequestsFromManyThreadsEachGetTheirOwnReply) {
  server->Route("GET", "/echo/{n}",
                [](const ReceivedRequest& r) { return Reply::Json(r.PathValues.at("n")); });
  const HttpClient client = MakeClient();
  // Sized before the threads start, with one list for each. A thread adds only to its own list, so
  // no lock is needed, and the lists are read after the join.
  std::vector<std::vector<async::Task<HttpResponse>>> started(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < started.size(); ++t) {
    threads.emplace_back([&client, &started, t] {
      for (int i = 0; i < 8; ++i) {
        // The number t * 100 + i is different for each request, because i stays below 8: thread 3
        // asks for 300 to 307. The route sends the number back, so a reply given to the wrong task
        // would show.
        started[t].push_back(client.SendAsync(
            HttpRequest(HttpMethod::Get, "echo/" + std::to_string(static_cast<int>(t) * 100 + i))));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (size_t t = 0; t < started.size(); ++t) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(async::Wait(started[t][static_cast<size_t>(i)]).Text(),
                std::to_string(static_cast<int>(t) * 100 + i));
    }
  }
}

TEST_F(HttpClientTest, CompletionsDoNotRunOnTheTransportThread) {
  // Blocking inside a continuation on a second request would dead-lock if continuations ran
  // on the transport's only I/O thread.
  const HttpClient client = MakeClient();
  auto first = client.SendAsync(HttpRequest(HttpMethod::Get, "first"));
  std::promise<bool> secondDone;
  first.OnCompleted([&client, &secondDone] {
    const auto second = client.SendAsync(HttpRequest(HttpMethod::Get, "second"));
    // WaitFor tells whether the second reply came in time, so a dead-lock shows as false after
    // five seconds and not as a hanging test.
    secondDone.set_value(async::WaitFor(second, core::TimeSpan::FromSeconds(5)));
  });
  // Waiting here also keeps client and secondDone alive while the continuation, which holds
  // references to them, still needs them.
  EXPECT_TRUE(secondDone.get_future().get());
}

}  // namespace
}  // namespace platform::net::tests
