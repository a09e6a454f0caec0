#pragma once

#include <string_view>

namespace platform::net {

enum class HttpMethod { Get, Post, Put, Delete, Patch, Head };

// The method's name on the wire: "GET", "POST", ...
std::string_view MethodName(HttpMethod method);

}  // namespace platform::net
