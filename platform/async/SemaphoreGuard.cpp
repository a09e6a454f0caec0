/*
 * Takes no unit itself: construction keeps the reference, destruction releases one unit.
 */
#include "platform/async/SemaphoreGuard.h"

namespace platform::async {

SemaphoreGuard::SemaphoreGuard(AsyncSemaphore& semaphore) : semaphore_(semaphore) {}

SemaphoreGuard::~SemaphoreGuard() { semaphore_.Release(); }

}  // namespace platform::async
