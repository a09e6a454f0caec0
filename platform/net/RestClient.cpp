/*
 * Keeps the replaceable HTTP client behind a mutex, beside a builder that is fixed at construction
 * and must not be null.
 */
#include "platform/net/RestClient.h"

namespace platform::net {

RestClient::RestClient(std::shared_ptr<HttpClient> client,
                       std::shared_ptr<const RequestBuilder> builder)
    : client_(std::move(client)), builder_(std::move(builder)) {
  if (!builder_) throw core::ArgumentMissingError("builder");
}

// The shared pointer is copied under the lock, so the client stays alive for its holder even if
// SetClient replaces it meanwhile.
std::shared_ptr<HttpClient> RestClient::Client() const {
  std::lock_guard lock(mutex_);
  return client_;
}

void RestClient::SetClient(std::shared_ptr<HttpClient> client) {
  std::lock_guard lock(mutex_);
  client_ = std::move(client);
}

}  // namespace platform::net
