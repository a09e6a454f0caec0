/*
 * Parses a URL with libcurl, puts its scheme and host to https::InsecureUrlReason, and either
 * throws the reason given or tells which kind of permitted URL it is.
 */
#include "platform/net/SecureUrl.h"

#include <memory>
#include <optional>

#include "platform/https/SecureUrl.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpErrors.h"

namespace platform::net {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { Curl().UrlCleanup(url); }
};

// libcurl allocates the text, so it is copied and then released with libcurl's own Free. A part
// that cannot be read comes back empty.
std::string Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (Curl().UrlGet(url, part, &text, 0) != CURLUE_OK) return {};
  std::string value(text);
  Curl().Free(text);
  return value;
}

}  // namespace

UrlSecurity RequireSecureUrl(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(Curl().Url());
  if (!parsed) throw std::bad_alloc();
  // With no flags set, libcurl does not guess a missing scheme, so "host/path" is refused here.
  if (Curl().UrlSet(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    throw TransportSecurityError("The request URL is not an absolute http or https URL.");
  }
  const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
  // The parser gives IPv4 addresses in dotted form and IPv6 ones compressed, in brackets.
  if (const std::optional<std::string> reason =
          https::InsecureUrlReason(scheme, Part(parsed.get(), CURLUPART_HOST))) {
    throw TransportSecurityError(*reason);
  }
  return scheme == "https" ? UrlSecurity::Https : UrlSecurity::LoopbackHttp;
}

}  // namespace platform::net
