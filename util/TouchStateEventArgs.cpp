/*
 * Keeps one touch state number exactly as given, until SetState replaces it.
 */
#include "util/TouchStateEventArgs.h"

namespace velkaro {

TouchStateEventArgs::TouchStateEventArgs(int state) : state_(state) {}

int TouchStateEventArgs::State() const { return state_; }

void TouchStateEventArgs::SetState(int state) { state_ = state; }

}  // namespace velkaro
