/*
 * Answers each request at once, with a task that already holds the shared client or has already
 * failed.
 */
#include "tests/support/FakeServerApiClientProvider.h"

#include <utility>

#include "platform/core/Error.h"

namespace velkaro::testing {

FakeServerApiClientProvider::FakeServerApiClientProvider(std::shared_ptr<IServerApi> api)
    : api_(std::move(api)) {}

platform::async::Task<std::shared_ptr<IServerApi>> FakeServerApiClientProvider::GetClientAsync() {
  // Counted before the client is checked, so failed requests are included.
  ++requests_;
  if (!api_) {
    return platform::async::Task<std::shared_ptr<IServerApi>>::FromError(
        platform::core::InvalidOperationError("No server client is given."));
  }
  return platform::async::Task<std::shared_ptr<IServerApi>>::FromResult(api_);
}

}  // namespace velkaro::testing
