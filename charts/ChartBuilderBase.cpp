/*
 * Keeps one plot model and one overlay for the builder's lifetime and changes them in place.
 * Setting the overlay text adds the overlay to the model or removes it, then asks for a redraw,
 * which runs later from the main loop.
 */
#include "charts/ChartBuilderBase.h"

#include <exception>
#include <utility>

#include "charts/ChartPalette.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/plot/HorizontalAlignment.h"
#include "platform/plot/LegendSettings.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace plot = platform::plot;

namespace {

// Keeps the default extent, so it covers the whole plot area; its text starts at the centre.
std::shared_ptr<plot::RectangleAnnotation> CreateOverlay() {
  auto overlay = std::make_shared<plot::RectangleAnnotation>();
  // An alpha of 127 out of 255 is about half, so the plot stays visible beneath.
  overlay->SetFill(ChartPalette::WithAlpha(ChartPalette::OverlayColor(), 127));
  overlay->SetTextHorizontalAlignment(plot::HorizontalAlignment::Left);
  return overlay;
}

}  // namespace

ChartBuilderBase::ChartBuilderBase()
    : model_(std::make_shared<plot::PlotModel>()), overlay_(CreateOverlay()) {
  DefineProperty<std::shared_ptr<plot::PlotModel>>("Model", [this] { return model_; });
}

ChartBuilderBase::~ChartBuilderBase() = default;

void ChartBuilderBase::SetOverlayText(std::optional<std::string> value) {
  const bool blank = platform::core::IsBlank(value);
  // Parent tells whether the overlay is in the model already, so going from one text to another
  // changes the text without adding it twice.
  if (!overlay_->Parent() && !blank) {
    model_->Annotations().Add(overlay_);
  } else if (blank && overlay_->Parent()) {
    model_->Annotations().Remove(overlay_);
  }
  // Must come before the move below, which empties value.
  overlay_->SetText(value.value_or(""));
  overlayText_ = std::move(value);
  RequestRedraw();
}

void ChartBuilderBase::RequestRedraw() const {
  // Captures a shared pointer to the model and not this, so the model lives until the action has
  // run.
  platform::async::MainLoop::Instance().Post([model = model_] {
    try {
      model->Invalidate(true);
    } catch (...) {
      // Caught here so that a failed drawing does not throw into the main loop.
      platform::locator::Locator::Current().GetLogger<ChartBuilderBase>()->Warn(
          std::current_exception(), "The plot cannot be drawn.");
    }
  });
}

void ChartBuilderBase::ConfigureLegend() {
  // A reference, so the assignments below reach the model's own legend.
  plot::LegendSettings& legend = model_->Legend();
  legend.Title = TextResourceSet3::ChartLegendTitle().value_or("");
  legend.Orientation = plot::LegendOrientation::Horizontal;
  legend.Placement = plot::LegendPlacement::Outside;
  legend.Position = plot::LegendPosition::TopRight;
  legend.Background = ChartPalette::WithAlpha(ChartPalette::Light(), 200);
  legend.BorderColor = ChartPalette::Dark();
}

}  // namespace velkaro
