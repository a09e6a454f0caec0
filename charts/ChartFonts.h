#pragma once

namespace velkaro {

// The font sizes that the charts share.
struct ChartFonts {
  // The smallest a label drawn smaller to fit its room may get and still be read.
  static constexpr double SmallestLabelSize = 9;
};

}  // namespace velkaro
