/*
 * Gives a fixed false, keeping no state and consulting nothing.
 */
#include "util/NullAnswerService.h"

namespace velkaro {

bool NullAnswerService::Answer() const { return false; }

}  // namespace velkaro
