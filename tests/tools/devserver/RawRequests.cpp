/*
 * Gives the tests plain blocking requests that bypass the app's API client, so they can send bad
 * input and see the exact status and body. SignIn is built on Send and supplies the token that
 * later calls pass back.
 */
#include "RawRequests.h"

#include "platform/async/Wait.h"
#include "platform/json/JsonSerializer.h"
#include "platform/net/HttpClient.h"
#include "server/records/TokenReply.h"

namespace velkaro::devserver::test {

RawReply Send(const DevServer& server, platform::net::HttpMethod method, const std::string& target,
              const std::optional<std::string>& token,
              std::optional<platform::net::HttpContent> content) {
  platform::net::HttpClient client;
  // The target is appended as it stands, so callers supply the leading slash, the query and any
  // escaping.
  platform::net::HttpRequest request(method, server.BaseUrl() + target);
  if (token) request.Headers().Add("Authorization", "Bearer " + *token);
  if (content) request.SetContent(std::move(*content));
  const auto response = platform::async::Wait(client.SendAsync(std::move(request)));
  return {response.StatusCode, response.Body};
}

std::string SignIn(const DevServer& server, const std::string& user, const std::string& password) {
  const RawReply reply =
      Send(server, platform::net::HttpMethod::Post, "/token", std::nullopt,
           platform::net::HttpContent::FormUrlEncoded(
               {{"grant_type", "password"}, {"username", user}, {"password", password}}));
  // The status is not checked: a reply without an access token gives an empty string, and the
  // failure shows in later requests.
  return platform::json::JsonSerializer()
      .Deserialize<TokenReply>(reply.Body)
      .AccessToken.value_or("");
}

}  // namespace velkaro::devserver::test
