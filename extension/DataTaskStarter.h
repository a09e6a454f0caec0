#pragma once

#include <functional>

#include "platform/ios/common/UrlRequest.h"
#include "platform/ios/common/UrlSession.h"

namespace velkaro::extension {

// Creates a data task for the request and starts it, without waiting for it.
using DataTaskStarter =
    std::function<void(platform::ios::MutableUrlRequest, platform::ios::DataTaskCompletion)>;

// Starts tasks on the process's shared URL session.
DataTaskStarter SharedSessionDataTasks();

}  // namespace velkaro::extension
