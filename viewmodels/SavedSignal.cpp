/*
 * Creates one shared signal on the first call, thread-safely, and returns it by reference.
 */
#include "viewmodels/SavedSignal.h"

namespace velkaro {

const platform::rx::Subject<bool>& SavedSignal() {
  static const platform::rx::Subject<bool> signal;
  return signal;
}

}  // namespace velkaro
