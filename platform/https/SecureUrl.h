#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::https {

// Requests go over https. Plain http is allowed only to this machine (127.0.0.0/8, ::1 and
// localhost), where local servers and tests listen. Why a request with this scheme (in lower
// case) and host (IPv6 addresses in brackets or not) must not be sent; none when it may.
// The caller passes the host it connects to, as its own URL parser read it.
std::optional<std::string> InsecureUrlReason(std::string_view scheme, std::string_view host);

}  // namespace platform::https
