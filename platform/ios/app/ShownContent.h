#pragma once

#include <boost/json/object.hpp>

#include "platform/ui/Harness.h"

namespace platform::ios {

// What the pages on screen show, for a walk's checks: "texts", every non-empty text of the shown
// elements in order, and "charts", for each shown chart its plot area, its legend's box ("legend",
// null without a legend) and the laid-out boxes of its marker labels ("markers") and column
// labels ("columns"), each as {"text", "box"}, a column label also with the box of the segment it
// labels ("column"); every box is [x, y, width, height] in the window. Shown is what the window
// shows some of: what lies off the screen, or scrolled out of a view that clips it, is left out.
// Main thread only.
boost::json::object ShownContent(const ui::Harness& harness);

}  // namespace platform::ios
