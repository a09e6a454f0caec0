/*
 * Builds the whole text of one request in a single string, ready to be written to a connection.
 * The method is checked first, then the transport's own fields are written, and the caller's
 * fields follow, each checked just before it is appended. A refusal on a later field discards the
 * text built so far, so a caller gets either a full request or an exception.
 */
#include "platform/https/RequestText.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Text.h"
#include "platform/https/ExchangeError.h"
#include "platform/https/FieldText.h"

namespace platform::https {
namespace {

constexpr std::array<std::string_view, 4> TransportFields = {"Host", "Content-Length",
                                                             "Transfer-Encoding", "Connection"};

}  // namespace

std::string RequestText(const ExchangeRequest& request, const Endpoint& endpoint) {
  if (!IsToken(request.Method)) Refuse("The request method is not a token.");
  std::string text =
      request.Method + " " + endpoint.Target + " HTTP/1.1\r\nHost: " + endpoint.HostField + "\r\n";
  // POST, PUT and PATCH state a length even without a body: an empty POST sends "Content-Length:
  // 0", an empty GET sends no such field.
  if (!request.Body.empty() || request.Method == "POST" || request.Method == "PUT" ||
      request.Method == "PATCH") {
    text += "Content-Length: " + std::to_string(request.Body.size()) + "\r\n";
  }
  text += "Connection: close\r\n";
  for (const auto& [name, value] : request.Headers) {
    // The name is escaped in this message because it may hold control characters; the message
    // below can use it raw, as it has passed IsToken by then.
    if (!IsToken(name) || !IsFieldText(value)) {
      Refuse("The header field " + core::EscapeControlCharacters(name) +
             " cannot be sent as given.");
    }
    if (std::any_of(TransportFields.begin(), TransportFields.end(),
                    // A named capture: clang before 16 cannot capture a structured binding.
                    [&field = name](std::string_view own) {
                      return core::EqualsAsciiIgnoreCase(field, own);
                    })) {
      Refuse("The header field " + name + " is the transport's own.");
    }
    text += name + ": " + value + "\r\n";
  }
  text += "\r\n";
  text += request.Body;
  return text;
}

}  // namespace platform::https
