#pragma once

namespace platform::plot {

// One point of a line series; a non-finite Y breaks the line there.
struct DataPoint {
  double X = 0.0;
  double Y = 0.0;
};

}  // namespace platform::plot
