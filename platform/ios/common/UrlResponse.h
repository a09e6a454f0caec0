#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::ios {

// The bytes of a reply's body.
struct ResponseData {
  std::string Bytes;
  // "{length = 2, bytes = 0x7b7d}", the first 24 bytes at most.
  std::string Description() const;
};

// The status and header fields of an HTTP reply.
struct HttpUrlResponse {
  std::string Url;
  int StatusCode = 0;
  std::vector<std::pair<std::string, std::string>> Headers;
  std::string Description() const;
};

// Why a data task got no reply.
struct UrlError {
  static constexpr int Unknown = -1;
  static constexpr int Cancelled = -999;
  static constexpr int BadUrl = -1000;
  static constexpr int TimedOut = -1001;
  static constexpr int UnsupportedMethod = -1002;

  int Code = Unknown;
  std::string Message;
  std::string Url;
  std::string Description() const;
};

}  // namespace platform::ios
