#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/plot/ElementCollection.h"
#include "platform/plot/PlotModel.h"
#include "platform/plot/RectangleAnnotation.h"
#include "platform/rx/NotifyingObject.h"

namespace velkaro {

// Base of the chart builders: owns the plot model a chart page shows (offered by name as
// "Model") and the overlay that covers the plot with a waiting or no-data text. Builders are
// used on the main thread only and keep no locks.
class ChartBuilderBase : public platform::rx::NotifyingObject {
 public:
  ChartBuilderBase(const ChartBuilderBase&) = delete;
  ChartBuilderBase& operator=(const ChartBuilderBase&) = delete;
  ~ChartBuilderBase() override;

  // Created once, never replaced.
  const std::shared_ptr<platform::plot::PlotModel>& Model() const { return model_; }

  // The overlay is shown (part of the model) while its text is not blank.
  const std::optional<std::string>& OverlayText() const { return overlayText_; }
  void SetOverlayText(std::optional<std::string> value);
  const std::shared_ptr<platform::plot::RectangleAnnotation>& Overlay() const { return overlay_; }

  // Posts a redraw of the model with a data update to the main loop. The posted action holds
  // the model only, so it stays harmless once the builder is gone; it redraws the state of the
  // model at the time it runs, and a failed redraw is logged.
  void RequestRedraw() const;

 protected:
  ChartBuilderBase();

  // Legend outside the plot area at the top right, with the chart legend title. No redraw.
  void ConfigureLegend();

  // Adds the element unless it already belongs to a model.
  template <class T, class E>
  static void EnsureInModel(platform::plot::ElementCollection<T>& collection,
                            const std::shared_ptr<E>& element) {
    if (!element->Parent()) collection.Add(element);
  }

 private:
  std::shared_ptr<platform::plot::PlotModel> model_;
  std::shared_ptr<platform::plot::RectangleAnnotation> overlay_;
  std::optional<std::string> overlayText_;
};

}  // namespace velkaro
