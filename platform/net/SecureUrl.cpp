#include "platform/net/SecureUrl.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "platform/core/Text.h"
#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

// The parser gives IPv4 addresses in dotted form and IPv6 ones compressed, in brackets.
bool IsLoopbackHost(std::string_view host) {
  if (core::EqualsAsciiIgnoreCase(host, "localhost")) return true;
  const std::string address(
      host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host);
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  in6_addr v6{};
  return inet_pton(AF_INET6, address.c_str(), &v6) == 1 &&
         std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
}

}  // namespace

UrlSecurity RequireSecureUrl(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) throw std::bad_alloc();
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    throw TransportSecurityError("The request URL is not an absolute http or https URL.");
  }
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  if (scheme == "https") return UrlSecurity::Https;
  const std::string host = Part(parsed.get(), CURLUPART_HOST);
  if (scheme == "http" && IsLoopbackHost(host)) return UrlSecurity::LoopbackHttp;
  throw TransportSecurityError(
      scheme == "http" ? "Plain http goes only to this machine, not to " + host + "; use https."
                       : "Only https requests are sent, not " + scheme + ".");
}

}  // namespace platform::net
