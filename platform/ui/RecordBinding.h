#pragma once

#include <memory>
#include <typeinfo>

#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"
#include "platform/json/RecordInfo.h"
#include "platform/json/RecordProperties.h"
#include "platform/ui/NamedObjects.h"

namespace platform::ui {

// Lets bindings step into a described record that a value holds by shared reference (a list's
// item, a view model's property): its members and described computed members read by name, as
// json::RecordProperties offers them. Records announce no changes, and the view a binding
// steps through is made for that step alone, so bindings read records one way. Register each
// record class once before its values are bound; registering again changes nothing.
template <json::DescribedRecord T>
void RegisterRecordType() {
  detail::RegisterInterfaceCast(typeid(core::INamedProperties), typeid(T),
                                [](const core::Value& value) {
                                  // A value holds a record boxed as const or not under one type.
                                  if (!value.Is<std::shared_ptr<T>>())
                                    return std::shared_ptr<void>();
                                  return std::static_pointer_cast<void>(
                                      json::MakeRecordProperties(value.As<std::shared_ptr<T>>()));
                                });
}

}  // namespace platform::ui
