/*
 * Decides from scheme and host text alone whether a request may be sent, and words the reason when
 * it may not. No name is looked up, so a host name other than localhost does not count as this
 * machine, even if it resolves to 127.0.0.1.
 */
#include "platform/https/SecureUrl.h"

#include <arpa/inet.h>

#include <cstring>

#include "platform/core/Text.h"

namespace platform::https {
namespace {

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

std::optional<std::string> InsecureUrlReason(std::string_view scheme, std::string_view host) {
  if (scheme == "https") return std::nullopt;
  if (scheme == "http" && IsLoopbackHost(host)) return std::nullopt;
  if (scheme == "http") {
    return "Plain http goes only to this machine, not to " + std::string(host) + "; use https.";
  }
  return "Only https requests are sent, not " + std::string(scheme) + ".";
}

}  // namespace platform::https
