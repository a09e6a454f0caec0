/*
 * Uses the service's default constructor, so it sends through the shared session.
 */
#include "extension/Dummy.h"

namespace velkaro::extension {

Dummy::Dummy() : NotificationService() {}

}  // namespace velkaro::extension
