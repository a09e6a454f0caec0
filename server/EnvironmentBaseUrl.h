#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "settings/IApiEnvironmentService.h"

namespace velkaro {

// The base URL of the chosen environment once its stored choice is restored; never resumes on
// the main thread. InvalidOperationError when the service knows none.
platform::async::Task<std::string> EnvironmentBaseUrl(
    std::shared_ptr<IApiEnvironmentService> environment);

}  // namespace velkaro
