#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "server/ICurrentContextService.h"
#include "server/IShellStateService.h"

namespace velkaro {

// Keeps the rights record in the object cache's user-account store. Construction starts reading
// the stored record on the thread pool once the shell state is ready; without an open workspace
// the service is ready before that read has ended. The service may go while its operations run:
// they keep what they use.
class CurrentContextService final : public ICurrentContextService {
 public:
  static constexpr std::string_view ContextEntry = "CurrentContext";

  explicit CurrentContextService(std::shared_ptr<IShellStateService> shellState);

  platform::async::Task<bool> Ready() const override;
  std::shared_ptr<const RightsSet> Current() const override;
  platform::core::Event<platform::core::EventArgs>& ContextChanged() override;

  platform::async::Task<> SetContextAsync(RightsSet context) override;
  bool HasRight(int32_t right) const override;
  // Whether the record's feature names hold the FeatureId member name of the number (its digits
  // when it has none).
  bool HasFeature(int32_t feature) const override;

  // Reads the stored record again, keeping a record set meanwhile; never fails.
  platform::async::Task<> InitializeAsync();

 private:
  struct Core;

  std::shared_ptr<Core> core_;
};

}  // namespace velkaro
