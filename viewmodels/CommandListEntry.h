#pragma once

#include <cstdint>
#include <optional>

#include "platform/rx/NotifyingObject.h"

namespace velkaro {

// One entity of the entry list: its number and its order number.
class CommandListEntry final : public platform::rx::NotifyingObject {
 public:
  CommandListEntry(int32_t number, std::optional<int32_t> orderNumber);

  int32_t Number;
  std::optional<int32_t> OrderNumber;
};

}  // namespace velkaro
