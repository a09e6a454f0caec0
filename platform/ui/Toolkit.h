#pragma once

#include <string>
#include <vector>

namespace platform::ui {

// The toolkit's start-up calls. Init registers the toolkit's renderers and InitCharts the plot
// view's; the other component calls only record that they ran, since their components need no
// set-up here.
class Toolkit {
 public:
  static void Init();
  static void InitImageLoading(bool enabled);
  static void InitCharts();
  static void InitDrawing();
  // The calls so far, in order ("Init", "InitImageLoading(true)", ...).
  static std::vector<std::string> Calls();
  static void ResetCalls();
};

}  // namespace platform::ui
