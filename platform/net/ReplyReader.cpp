#include "platform/net/ReplyReader.h"

namespace platform::net {

void ReplyReader::EnsureSuccess(const HttpResponse& response) const {
  if (response.IsSuccessStatusCode()) return;
  throw ApiError(method_, url_, response.StatusCode, response.ReasonPhrase, response.Headers,
                 response.Body);
}

}  // namespace platform::net
