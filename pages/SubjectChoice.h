#pragma once

#include <string>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "server/records/DataRecord43.h"

namespace velkaro {

// One stored subject filter as a row whose switch writes its flag: the stored records are
// shared read-only, so the row keeps a copy to hand back when the choices are saved.
class SubjectChoice final : public platform::rx::NotifyingObject {
 public:
  explicit SubjectChoice(const DataRecord43& record);

  platform::rx::Property<std::string> Text;
  platform::rx::Property<bool> Flag;

  // The record as stored, with the flag as switched.
  DataRecord43 Record() const;

 private:
  const DataRecord43 record_;
};

}  // namespace velkaro
