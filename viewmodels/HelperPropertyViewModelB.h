#pragma once

#include <cstdint>
#include <optional>

#include "platform/rx/Property.h"
#include "server/records/KeyedIntRecordD.h"
#include "viewmodels/RemoteSearchViewModel.h"

namespace velkaro {

// The server search of keys by text, with the page's choice kept beside it.
class HelperPropertyViewModelB final : public RemoteSearchViewModel<KeyedIntRecordD> {
 public:
  HelperPropertyViewModelB();

  // The page's; this view model neither reads nor writes them.
  int32_t SelectedNumber = 0;
  platform::rx::Property<std::optional<int32_t>> SelectedValue{this, "SelectedValue", std::nullopt};
};

}  // namespace velkaro
