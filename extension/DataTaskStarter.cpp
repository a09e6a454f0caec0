/*
 * Wraps the shared URL session in a callable; a new task stays idle until Resume, so both calls
 * are needed.
 */
#include "extension/DataTaskStarter.h"

namespace velkaro::extension {

DataTaskStarter SharedSessionDataTasks() {
  return
      [](platform::ios::MutableUrlRequest request, platform::ios::DataTaskCompletion completion) {
        platform::ios::UrlSession::Shared()
            ->DataTask(std::move(request), std::move(completion))
            ->Resume();
      };
}

}  // namespace velkaro::extension
