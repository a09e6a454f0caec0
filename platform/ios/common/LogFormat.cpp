/*
 * Ends the process at once; LogFormat's check calls it on a conversion it refuses.
 */
#include "platform/ios/common/LogFormat.h"

#include <cstdlib>

namespace platform::ios {

void LogFormat::Reject() { std::abort(); }

}  // namespace platform::ios
