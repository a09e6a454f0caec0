/*
 * Builds the error for an unsuccessful reply, composing its text before the reply's parts are
 * moved into the object.
 */
#include "platform/net/ApiError.h"

#include <fmt/format.h>

namespace platform::net {
namespace {

std::string Describe(HttpMethod method, const std::string& url, int statusCode,
                     const std::string& reasonPhrase) {
  // Without a '?' find gives npos and substr keeps the whole URL; "/items?id=5" becomes "/items".
  const std::string path = url.substr(0, url.find('?'));
  return fmt::format("Response status code does not indicate success: {} ({}) for {} {}.",
                     statusCode, reasonPhrase, MethodName(method), path);
}

}  // namespace

// The base is initialised first, so Describe reads reasonPhrase before it is moved from.
ApiError::ApiError(HttpMethod method, const std::string& url, int statusCode,
                   std::string reasonPhrase, HttpHeaders headers, std::string content)
    : core::Error(Describe(method, url, statusCode, reasonPhrase)),
      statusCode_(statusCode),
      reasonPhrase_(std::move(reasonPhrase)),
      headers_(std::move(headers)),
      content_(std::move(content)) {}

}  // namespace platform::net
