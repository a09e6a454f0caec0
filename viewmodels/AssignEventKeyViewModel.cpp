/*
 * Supplies what the shared event key view model needs for assigning a key: the caption, the server
 * call that sends it, and the sent key unchanged as the local one.
 */
#include "viewmodels/AssignEventKeyViewModel.h"

#include <utility>

#include "resources/TextResourceSet3.h"

namespace velkaro {

using platform::async::Task;

std::shared_ptr<AssignEventKeyViewModel> AssignEventKeyViewModel::Create() {
  std::shared_ptr<AssignEventKeyViewModel> model(new AssignEventKeyViewModel());
  // Connect needs the owning shared pointer, which does not exist yet while the constructor runs.
  model->Connect(model);
  return model;
}

AssignEventKeyViewModel::AssignEventKeyViewModel()
    : EventKeyViewModel(TextResourceSet3::AssignEventKeyCaption().value_or("")) {}

Task<KeyedIntRecordB> AssignEventKeyViewModel::Send(const std::shared_ptr<IServerApi>& api,
                                                    int32_t number,
                                                    std::optional<std::string> key) const {
  return api->Operation16(number, std::move(key));
}

std::optional<std::string> AssignEventKeyViewModel::LocalKey(
    std::optional<std::string> sent) const {
  return sent;
}

}  // namespace velkaro
