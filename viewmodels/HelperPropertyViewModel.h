#pragma once

#include "server/records/DataRecord14.h"
#include "viewmodels/RemoteSearchViewModel.h"

namespace velkaro {

// The server search of entities by text.
class HelperPropertyViewModel final : public RemoteSearchViewModel<DataRecord14> {
 public:
  HelperPropertyViewModel();
};

}  // namespace velkaro
