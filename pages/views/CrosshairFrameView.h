#pragma once

#include "platform/ui/Grid.h"

namespace velkaro {

// A drawn frame of four bars with a small crosshair in its centre. It sizes itself from its
// fixed row and column lengths; the crosshair's lines stay one unit thick.
class CrosshairFrameView final : public platform::ui::Grid {
 public:
  CrosshairFrameView();

 private:
  void BuildLayout();
};

}  // namespace velkaro
