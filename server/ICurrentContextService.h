#pragma once

#include <cstdint>
#include <memory>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "server/records/RightsSet.h"

namespace velkaro {

// The signed-in user's rights and features, kept across restarts. ContextChanged is raised on
// pool threads.
class ICurrentContextService {
 public:
  virtual ~ICurrentContextService() = default;

  // Completes with true once the stored record has been read or there is nothing to read.
  virtual platform::async::Task<bool> Ready() const = 0;
  // The current record; null while there is none.
  virtual std::shared_ptr<const RightsSet> Current() const = 0;
  virtual platform::core::Event<platform::core::EventArgs>& ContextChanged() = 0;

  // Stores the record, then makes it current and raises ContextChanged; a failed write changes
  // nothing and raises nothing.
  virtual platform::async::Task<> SetContextAsync(RightsSet context) = 0;
  // False while there is no current record.
  virtual bool HasRight(int32_t right) const = 0;
  virtual bool HasFeature(int32_t feature) const = 0;
};

}  // namespace velkaro
