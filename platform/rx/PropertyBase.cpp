/*
 * Ties a property to its owner during construction.
 */
#include "platform/rx/PropertyBase.h"

#include <utility>

#include "platform/rx/NotifyingObject.h"

namespace platform::rx {

PropertyBase::PropertyBase(NotifyingObject& owner, std::string name)
    : owner_(owner), name_(std::move(name)) {
  // Runs once name_ is set, but before the derived property is constructed.
  owner_.Register(*this);
}

}  // namespace platform::rx
