/*
 * Passes both interfaces' calls to one flag service; an unset flag reads as false.
 */
#include "shell/NullFlagAdapter.h"

namespace velkaro {

void NullFlagAdapter::Notify(RegistrationMode) { flags_.Notify(); }

bool NullFlagAdapter::SkipBenchmark() const { return flags_.Flag().value_or(false); }

}  // namespace velkaro
