/*
 * Supplies the parts of the base class's flow that are specific to removal: the request carries
 * only the number, and the key for the local side is absent whatever was sent.
 */
#include "viewmodels/RemoveEventKeyViewModel.h"

#include "resources/TextResourceSet3.h"

namespace velkaro {

using platform::async::Task;

std::shared_ptr<RemoveEventKeyViewModel> RemoveEventKeyViewModel::Create() {
  std::shared_ptr<RemoveEventKeyViewModel> model(new RemoveEventKeyViewModel());
  // Connect takes the shared pointer, which exists only after the constructor has returned.
  model->Connect(model);
  return model;
}

RemoveEventKeyViewModel::RemoveEventKeyViewModel()
    : EventKeyViewModel(TextResourceSet3::SearchListCaption().value_or("")) {}

Task<KeyedIntRecordB> RemoveEventKeyViewModel::Send(const std::shared_ptr<IServerApi>& api,
                                                    int32_t number,
                                                    std::optional<std::string>) const {
  return api->Operation13(number);
}

std::optional<std::string> RemoveEventKeyViewModel::LocalKey(std::optional<std::string>) const {
  return std::nullopt;
}

}  // namespace velkaro
