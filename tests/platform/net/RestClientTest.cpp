/*
 * Runs a table-described REST client against a loopback server and compares what the server
 * received with what the caller got back. Both sides are built from the same operation table, so
 * every described operation has a route. Tests put canned replies into a map keyed by operation
 * name before calling the client, and a name without an entry is answered with an empty JSON
 * object. Requests pass through a handler that fills in tokens, and a counter shows how often a
 * token was asked for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "ItemApi.h"
#include "LoopbackFixture.h"
#include "platform/async/Wait.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"

namespace platform::net::tests {
namespace {

using testing::ReceivedRequest;
using testing::Reply;

// Puts the current token into every request that carries an Authorization scheme.
class TokenHandler final : public HttpClientHandler {
 public:
  TokenHandler(std::shared_ptr<CurlTransport> transport,
               std::function<async::Task<std::string>()> getToken)
      : HttpClientHandler(std::move(transport)), getToken_(std::move(getToken)) {}

  // Passes on to a static coroutine that takes the request and cancellation by value, so both live
  // in the coroutine's own frame. The handler goes along as a plain pointer and has to outlive the
  // returned task.
  async::Task<HttpResponse> SendAsync(HttpRequest request,
                                      async::CancellationToken cancellation) override {
    return Send(this, std::move(request), std::move(cancellation));
  }

 private:
  static async::Task<HttpResponse> Send(TokenHandler* self, HttpRequest request,
                                        async::CancellationToken cancellation) {
    // A request without an authorization scheme never asks for a token. Otherwise the scheme is
    // kept and only the value after it is replaced.
    if (const auto authorization = request.Authorization()) {
      const std::string token = co_await self->getToken_().ResumeOffMain();
      request.SetAuthorization(AuthenticationHeaderValue(authorization->Scheme(), token));
    }
    // The qualified name calls the base class directly; a plain SendAsync would be dispatched back
    // to this override and recurse without end.
    co_return co_await self->HttpClientHandler::SendAsync(std::move(request), cancellation)
        .ResumeOffMain();
  }

  std::function<async::Task<std::string>()> getToken_;
};

class RestClientTest : public LoopbackFixture {
 protected:
  void SetUp() override {
    // The server and transport are inherited, so the base set-up runs before they are used below.
    LoopbackFixture::SetUp();
    // The server answers the same table the client is built from.
    for (const auto& operation : ItemApiOperations()) {
      server->Route(std::string(MethodName(operation.Method)),
                    "/velkaro.api/" + operation.PathTemplate,
                    [this, name = operation.Name](const ReceivedRequest&) {
                      // Looked up when the request comes in, so a test can swap a reply between
                      // two calls without registering the route again.
                      const auto found = replies.find(name);
                      return found == replies.end() ? Reply::Json("{}") : found->second;
                    });
    }
    auto http = std::make_shared<HttpClient>(std::make_shared<TokenHandler>(transport, [this] {
      // Counted up before the text is made, so tokens run token-1, token-2 and so on, and a reused
      // one would be noticed.
      ++tokenCalls;
      return async::Task<std::string>::FromResult("token-" + std::to_string(tokenCalls.load()));
    }));
    http->SetBaseAddress(server->BaseUrl() + "/velkaro.api");
    api = std::make_unique<ItemApiClient>(http,
                                          std::make_shared<RequestBuilder>(ItemApiOperations()));
  }

  void TearDown() override {
    // The client goes before the base fixture is torn down, the reverse of the order in SetUp.
    api.reset();
    LoopbackFixture::TearDown();
  }

  // Needs at least one received request, as back() on an empty list is undefined.
  ReceivedRequest Last() const { return server->Requests().back(); }

  std::map<std::string, Reply> replies;
  std::atomic<int> tokenCalls{0};
  std::unique_ptr<ItemApiClient> api;
};

TEST_F(RestClientTest, DescribedOperationsBuildTheirRequestsAndReadTheirReplies) {
  // The first item has no price, which reads as nullopt instead of failing.
  replies["ListItems"] = Reply::Json(R"([{"id":1,"name":"a"},{"id":2,"name":"b","price":2.5}])");
  EXPECT_EQ(async::Wait(api->ListItems()),
            (std::vector<ItemRecord>{{1, "a", std::nullopt}, {2, "b", 2.5}}));
  EXPECT_EQ(Last().Method, "GET");
  EXPECT_EQ(Last().Target, "/velkaro.api/items");

  replies["GetItem"] = Reply::Json(R"({"id":7,"name":"seven"})");
  // The slash, ampersand and space must arrive as one path value rather than split the path or
  // start a query.
  EXPECT_EQ(async::Wait(api->GetItem("a/b&c d")).Name, "seven");
  EXPECT_EQ(Last().PathValues.at("key"), "a/b&c d");

  replies["CreateItem"] = Reply::Json(R"({"id":9,"name":"new"})", 201);
  EXPECT_EQ(async::Wait(api->CreateItem({0, "new", std::nullopt})).Id, 9);
  EXPECT_EQ(Last().Method, "POST");
  EXPECT_EQ(Last().Body, R"({"id":0,"name":"new","price":null})");
  EXPECT_EQ(Last().Header("Content-Type"), "application/json; charset=utf-8");

  replies["DeleteItem"] = Reply::Plain(204);
  // This id is too large for 32 bits, so it shows that the full 64-bit value gets into the path.
  async::Wait(api->DeleteItem(9'000'000'000));
  EXPECT_EQ(Last().Method, "DELETE");
  EXPECT_EQ(Last().Target, "/velkaro.api/items/9000000000");

  const FormFields form = {{"grant_type", "password"}, {"username", "a&b"}, {"password", "p w"}};
  replies["RequestToken"] = Reply::Json(R"({"accessToken":"t","expiresIn":300})");
  EXPECT_EQ(async::Wait(api->RequestToken(form)).ExpiresIn, 300);
  EXPECT_EQ(Last().FormFields(), form);
}

TEST_F(RestClientTest, OverloadsAreToldApartByTheirParameterTypes) {
  replies["Search"] = Reply::Json("[]");
  // The ampersand belongs to the text: page must arrive once, as 2, and not as 9.
  async::Wait(api->Search(std::string("x&page=9"), 2));
  EXPECT_EQ(Last().Path, "/velkaro.api/items/search");
  EXPECT_EQ(Last().Query, (FormFields{{"text", "x&page=9"}, {"page", "2"}}));

  // A missing text stays missing: the parameter is left out, not sent empty.
  async::Wait(api->Search(std::nullopt, 3));
  EXPECT_EQ(Last().Path, "/velkaro.api/items/search");
  EXPECT_EQ(Last().Query, (FormFields{{"page", "3"}}));

  async::Wait(api->Search(4));
  EXPECT_EQ(Last().Path, "/velkaro.api/items/all");
  EXPECT_EQ(Last().Query, (FormFields{{"page", "4"}}));

  const RequestBuilder builder(ItemApiOperations());
  EXPECT_NO_THROW(builder.GetRequestFunction("ListItems", {}));
  // The name exists, but no overload takes a single int64_t, and that counts as a missing key just
  // as an unknown name does.
  EXPECT_THROW(builder.GetRequestFunction("Search", {typeid(int64_t)}), core::KeyNotFoundError);
  EXPECT_THROW(builder.GetRequestFunction("Unknown", {}), core::KeyNotFoundError);
}

TEST_F(RestClientTest, TheHandlerFillsTheTokenOnlyIntoAuthorizedOperations) {
  async::Wait(api->GetItem("1"));
  EXPECT_EQ(tokenCalls, 0);
  EXPECT_EQ(Last().Header("Authorization"), "");

  // A token is fetched for each authorized request and not kept, so the second delete carries
  // token-2.
  async::Wait(api->DeleteItem(1));
  async::Wait(api->DeleteItem(2));
  EXPECT_EQ(tokenCalls, 2);
  EXPECT_EQ(Last().Header("Authorization"), "Bearer token-2");
}

TEST_F(RestClientTest, FailedRepliesAreErrorsThatKeepStatusAndContent) {
  replies["CreateItem"] = Reply::Plain(401, "token expired");
  try {
    async::Wait(api->CreateItem({1, "secret-name", std::nullopt}));
    FAIL() << "no error";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.StatusCode(), 401);
    EXPECT_EQ(error.Content(), "token expired");
    // The message names the status but repeats neither a token nor the item sent; the reply's
    // content is available only through Content().
    const std::string text = error.what();
    EXPECT_NE(text.find("401"), std::string::npos);
    EXPECT_EQ(text.find("token-1"), std::string::npos);
    EXPECT_EQ(text.find("secret-name"), std::string::npos);
  }

  // Each of these must end in an error rather than a half-filled item. An empty JSON object is
  // different: the token test gets one for GetItem and reads it without an error.
  const std::pair<Reply, const char*> unreadable[] = {
      {Reply::Plain(200), "empty"},
      {Reply::Json("{\"id\":"), "cut off"},
      {Reply::Json("null"), "null"},
      {Reply::Json(R"({"id":"seven"})"), "mistyped"},
  };
  for (const auto& [reply, what] : unreadable) {
    replies["GetItem"] = reply;
    EXPECT_THROW(async::Wait(api->GetItem("1")), UnreadableReplyError) << what;
  }
}

TEST_F(RestClientTest, LookupAndTypeMismatchesFailAtTheCall) {
  // There is no Wait here because the wrong result type throws from the call itself, before
  // anything is sent.
  EXPECT_THROW(api->MistypedListItems(), core::InvalidCastError);
  EXPECT_EQ(server->RequestCount(), 0u);

  // A path value that is missing fails the request's task instead.
  EXPECT_THROW(async::Wait(api->GetItem(std::nullopt)), core::ArgumentMissingError);
  EXPECT_EQ(server->RequestCount(), 0u);

  using D = OperationDescription;
  // The builder checks its table on construction. It refuses a path parameter that the template
  // has no place for, a second form body, and two operations alike in name and parameters.
  EXPECT_THROW(RequestBuilder({D("A", HttpMethod::Get, "a").Path<int32_t>("id")}),
               core::ArgumentError);
  EXPECT_THROW(RequestBuilder({D("A", HttpMethod::Post, "a").FormBody().FormBody("b")}),
               core::ArgumentError);
  EXPECT_THROW(RequestBuilder({D("A", HttpMethod::Get, "a"), D("A", HttpMethod::Get, "b")}),
               core::ArgumentError);
}

}  // namespace
}  // namespace platform::net::tests
