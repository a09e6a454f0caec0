#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "server/IServerApi.h"

namespace velkaro {

// What one load or refresh of a chart view model asks for, fixed when it starts.
template <class TData>
struct ChartRequest {
  std::string CacheKey;
  // Asks the server through the client. It holds nothing of the view model, which may be gone
  // before it runs.
  std::function<platform::async::Task<TData>(std::shared_ptr<IServerApi>)> Fetch;
};

}  // namespace velkaro
