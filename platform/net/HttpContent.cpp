/*
 * Builds request bodies by pairing the bytes with the media type that describes them.
 */
#include "platform/net/HttpContent.h"

#include "platform/net/UrlEncoding.h"

namespace platform::net {

HttpContent HttpContent::Json(std::string utf8Text) {
  return {std::move(utf8Text), "application/json; charset=utf-8"};
}

HttpContent HttpContent::FormUrlEncoded(const FormFields& fields) {
  return {FormUrlEncode(fields), "application/x-www-form-urlencoded"};
}

// The charset is always appended, so mediaType comes without one: "text/csv" becomes "text/csv;
// charset=utf-8".
HttpContent HttpContent::Text(std::string utf8Text, std::string mediaType) {
  return {std::move(utf8Text), std::move(mediaType) + "; charset=utf-8"};
}

}  // namespace platform::net
