#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "viewmodels/EventKeyViewModel.h"

namespace velkaro {

// Removes the event key of one entity on the server, then from its local row.
class RemoveEventKeyViewModel final : public EventKeyViewModel {
 public:
  static std::shared_ptr<RemoveEventKeyViewModel> Create();

 private:
  RemoveEventKeyViewModel();

  platform::async::Task<KeyedIntRecordB> Send(const std::shared_ptr<IServerApi>& api,
                                              int32_t number,
                                              std::optional<std::string> key) const override;
  std::optional<std::string> LocalKey(std::optional<std::string> sent) const override;
};

}  // namespace velkaro
