#pragma once

#include <string>

namespace platform::net {

enum class UrlSecurity {
  Https,
  // Plain http to this machine: it goes out without a proxy, which would take it elsewhere.
  LoopbackHttp,
};

// Requests go over https. Plain http is allowed only to this machine (127.0.0.0/8, ::1 and
// localhost), where local servers and tests listen; any other URL throws TransportSecurityError.
// The URL is read by libcurl's own parser, so the host checked is the host connected to.
UrlSecurity RequireSecureUrl(const std::string& url);

}  // namespace platform::net
