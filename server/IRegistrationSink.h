#pragma once

#include "server/RegistrationMode.h"

namespace velkaro {

// Told each time a registration or an unregistration with the server has completed.
class IRegistrationSink {
 public:
  virtual ~IRegistrationSink() = default;

  // Registered or Unregistered: the mode just reached.
  virtual void Notify(RegistrationMode reached) = 0;
};

}  // namespace velkaro
