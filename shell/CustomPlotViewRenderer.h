#pragma once

#include <string_view>

#include "platform/ui/PlotViewRenderer.h"

namespace velkaro {

// Redraws the plot, without updating its data, whenever the view's size changes.
class CustomPlotViewRenderer final : public platform::ui::PlotViewRenderer {
 public:
  static constexpr std::string_view RuntimeName = "Velkaro_CustomRenderers_CustomPlotViewRenderer";

 protected:
  void LayoutSubviews() override;
};

}  // namespace velkaro
