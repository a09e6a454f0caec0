/*
 * Publishes an entry's two numbers as named properties; each getter reads its field at the time of
 * the call.
 */
#include "viewmodels/CommandListEntry.h"

namespace velkaro {

CommandListEntry::CommandListEntry(int32_t number, std::optional<int32_t> orderNumber)
    : Number(number), OrderNumber(orderNumber) {
  DefineProperty<int32_t>("Number", [this] { return Number; });
  DefineProperty<std::optional<int32_t>>("OrderNumber", [this] { return OrderNumber; });
}

}  // namespace velkaro
