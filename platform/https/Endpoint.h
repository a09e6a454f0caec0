#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::https {

// Where a request goes and what it asks for, read from its absolute http or https URL.
struct Endpoint {
  // "http" or "https".
  std::string Scheme;
  // As written, an IPv6 address without its brackets.
  std::string Host;
  // Whether the host is an IPv4 or IPv6 address rather than a name.
  bool HostIsAddress = false;
  uint16_t Port = 0;
  // The Host field of the request: the host as written, with the port unless it is the scheme's.
  std::string HostField;
  // Path and query as written, "/" for none; the fragment is not sent.
  std::string Target;

  bool Secure() const { return Scheme == "https"; }

  // Throws ExchangeError (Refused) for a text that is not an absolute http or https URL, one with
  // credentials, and one that must not be sent (see InsecureUrlReason). The host checked is the
  // host connected to.
  static Endpoint Of(std::string_view url);
};

}  // namespace platform::https
