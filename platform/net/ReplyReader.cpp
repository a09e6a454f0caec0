/*
 * Sets the limits a reply is read under and turns a status outside 2xx into an ApiError that
 * carries the request's method and URL with the response.
 */
#include "platform/net/ReplyReader.h"

namespace platform::net {

ReplyReader::ReplyReader(HttpMethod method, std::string url,
                         std::shared_ptr<const json::JsonSerializer> json,
                         std::optional<std::size_t> itemsAskedFor)
    : method_(method),
      url_(std::move(url)),
      json_(std::move(json)),
      bounds_{.ElementBytesPerTextByte = RowBytesPerReplyByte,
              .ElementBytesAllowance = RowBytesAllowance} {
  // Without a page size MaxElements keeps its default, while the limits on row bytes apply either
  // way.
  if (itemsAskedFor) bounds_.MaxElements = *itemsAskedFor;
}

void ReplyReader::EnsureSuccess(const HttpResponse& response) const {
  if (response.IsSuccessStatusCode()) return;
  throw ApiError(method_, url_, response.StatusCode, response.ReasonPhrase, response.Headers,
                 response.Body);
}

}  // namespace platform::net
