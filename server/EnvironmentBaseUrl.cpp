/*
 * Awaits the restoring of the stored choice before reading the base URL, since an earlier read
 * could miss that choice.
 */
#include "server/EnvironmentBaseUrl.h"

#include "platform/core/Error.h"

namespace velkaro {

platform::async::Task<std::string> EnvironmentBaseUrl(
    std::shared_ptr<IApiEnvironmentService> environment) {
  co_await environment->InitializationTask().ResumeOffMain();
  const auto baseUrl = environment->CurrentBaseUrl();
  if (!baseUrl) throw platform::core::InvalidOperationError("No API environment is chosen.");
  co_return *baseUrl;
}

}  // namespace velkaro
