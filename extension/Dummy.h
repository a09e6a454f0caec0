#pragma once

#include "extension/NotificationService.h"

namespace velkaro::extension {

// A second class name for the same service; it adds no behaviour.
class Dummy final : public NotificationService {
 public:
  Dummy();
};

}  // namespace velkaro::extension
