#pragma once

#include <boost/json/object.hpp>

#include "platform/ui/Harness.h"

namespace platform::ios {

// What the pages on screen show, for a walk's checks: "texts", every non-empty text of the shown
// elements in order, and "charts", for each shown chart its plot area and the laid-out boxes of
// its marker labels ("markers") and column labels ("columns"), each as {"text", "box"} with the
// box as [x, y, width, height] in the window. Main thread only.
boost::json::object ShownContent(const ui::Harness& harness);

}  // namespace platform::ios
