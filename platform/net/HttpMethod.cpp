/*
 * Maps each request method to the upper-case name sent on the wire.
 */
#include "platform/net/HttpMethod.h"

namespace platform::net {

std::string_view MethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Head:
      return "HEAD";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "GET";
}

}  // namespace platform::net
