/*
 * Notify returns at once; both Flag overloads give a present false, not nullopt.
 */
#include "util/NullFlagService.h"

namespace velkaro {

void NullFlagService::Notify() const {}

std::optional<bool> NullFlagService::Flag() const { return false; }

std::optional<bool> NullFlagService::Flag(const platform::core::Value&) const { return false; }

}  // namespace velkaro
