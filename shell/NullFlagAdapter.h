#pragma once

#include "server/IBenchmarkGate.h"
#include "server/IRegistrationSink.h"
#include "server/RegistrationMode.h"
#include "util/NullFlagService.h"

namespace velkaro {

// The do-nothing flag service as the registration's sink and the benchmark's gate: completed
// registrations go nowhere, and the benchmark is never skipped.
class NullFlagAdapter final : public IRegistrationSink, public IBenchmarkGate {
 public:
  void Notify(RegistrationMode reached) override;
  bool SkipBenchmark() const override;

 private:
  NullFlagService flags_;
};

}  // namespace velkaro
