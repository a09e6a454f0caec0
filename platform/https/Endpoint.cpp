/*
 * Splits an absolute URL into what the connection and the request line need, and refuses one that
 * must not be sent. Endpoint::Of goes from left to right: characters, scheme, authority with host
 * and port, then path and query. The security check runs on the scheme and host as soon as both
 * are known, before the port is read. A part that does not pass throws, so no half-filled Endpoint
 * is returned.
 */
#include "platform/https/Endpoint.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/https/ExchangeError.h"
#include "platform/https/SecureUrl.h"

namespace platform::https {
namespace {

[[noreturn]] void NotAUrl() { Refuse("The request URL is not an absolute http or https URL."); }

bool IsSchemeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// The percent sign is not among them, so a host with escapes is refused rather than decoded.
bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
         c == '~';
}

// The buffer has the size of an IPv6 address, which is enough for either family.
bool IsAddress(int family, const std::string& host) {
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(family, host.c_str(), address) == 1;
}

// Five digits give at most 99999, so the sum cannot overflow before the range check. "00080" gives
// 80; "0" and "65536" give none.
std::optional<uint16_t> PortOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

}  // namespace

Endpoint Endpoint::Of(std::string_view url) {
  // Spaces, controls and bytes beyond ASCII could only end the request line early.
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; })) {
    NotAUrl();
  }
  const std::size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0 ||
      std::isalpha(static_cast<unsigned char>(url[0])) == 0 ||
      !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(schemeEnd),
                   IsSchemeCharacter)) {
    NotAUrl();
  }
  Endpoint endpoint;
  for (const char c : url.substr(0, schemeEnd)) {
    endpoint.Scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }

  const std::string_view rest = url.substr(schemeEnd + 3);
  // A query or fragment may follow the host without a slash: "example.com?q=1" has the authority
  // "example.com".
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authorityEnd);
  // Checked before the host is cut out, because in "user:word@host" the first colon would make
  // "user" the host.
  if (authority.find('@') != std::string_view::npos) {
    Refuse("The request URL holds credentials; they are not sent.");
  }
  std::string_view written;
  std::string_view portText;
  // For "[::1]:8080" written is "[::1]", Host is "::1" and portText is "8080". The brackets are
  // needed to tell the address's colons from the one before the port.
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) NotAUrl();
    written = authority.substr(0, close + 1);
    endpoint.Host = std::string(authority.substr(1, close - 1));
    if (!IsAddress(AF_INET6, endpoint.Host)) NotAUrl();
    endpoint.HostIsAddress = true;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) NotAUrl();
    if (!after.empty()) portText = after.substr(1);
  } else {
    const std::size_t colon = authority.find(':');
    // Without a colon the position is npos, and the whole authority is the host.
    written = authority.substr(0, colon);
    if (written.empty() || !std::all_of(written.begin(), written.end(), IsNameCharacter)) {
      NotAUrl();
    }
    endpoint.Host = std::string(written);
    endpoint.HostIsAddress = IsAddress(AF_INET, endpoint.Host);
    if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
  }

  if (const std::optional<std::string> reason = InsecureUrlReason(endpoint.Scheme, written)) {
    Refuse(*reason);
  }
  const uint16_t defaultPort = endpoint.Secure() ? 443 : 80;
  endpoint.Port = defaultPort;
  // A colon with nothing after it keeps the scheme's port.
  if (!portText.empty()) {
    const std::optional<uint16_t> port = PortOf(portText);
    if (!port) NotAUrl();
    endpoint.Port = *port;
  }
  endpoint.HostField = std::string(written);
  if (endpoint.Port != defaultPort) endpoint.HostField += ":" + std::to_string(endpoint.Port);

  std::string_view target = rest.substr(authorityEnd);
  // With the fragment gone, "?q=1" becomes "/?q=1" and nothing becomes "/", as a request target
  // must start with a slash.
  target = target.substr(0, target.find('#'));
  endpoint.Target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);
  return endpoint;
}

}  // namespace platform::https
