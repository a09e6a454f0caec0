#include "pages/views/CrosshairFrameView.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "pages/views/LayoutValues.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/LayoutOptions.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

// The space around the frame, the bars' thickness, the inner field and the crosshair's span;
// odd spans put the one-unit lines on whole pixels.
constexpr double Edge = 8;
constexpr double Bar = 4;
constexpr double Field = 49;
constexpr double Cross = Field - 2 * Edge;

std::shared_ptr<ui::BoxView> Box() {
  auto box = std::make_shared<ui::BoxView>();
  box->SetColor(LayoutValues::CrosshairInk);
  return box;
}

// The bars and lines touch: no spacing between the cells.
void SetTracks(ui::Grid& grid, std::initializer_list<double> lengths) {
  std::vector<ui::GridLength> tracks;
  for (const double length : lengths) tracks.push_back(ui::GridLength::Absolute(length));
  grid.SetColumnDefinitions(tracks);
  grid.SetRowDefinitions(tracks);
  grid.SetColumnSpacing(0);
  grid.SetRowSpacing(0);
}

}  // namespace

CrosshairFrameView::CrosshairFrameView() { BuildLayout(); }

void CrosshairFrameView::BuildLayout() {
  SetTracks(*this, {Edge, Bar, Field, Bar, Edge});
  Add(Box(), 1, 1, 3, 1);
  Add(Box(), 1, 1, 1, 3);
  Add(Box(), 3, 1, 1, 3);
  Add(Box(), 1, 3, 3, 1);

  auto centre = std::make_shared<ui::Grid>();
  SetTracks(*centre, {Edge, Cross, Edge});
  auto vertical = Box();
  vertical->SetWidthRequest(1);
  vertical->SetHorizontalOptions(LayoutValues::CrosshairLine);
  centre->Add(vertical, 1, 1);
  auto horizontal = Box();
  horizontal->SetHeightRequest(1);
  horizontal->SetVerticalOptions(LayoutValues::CrosshairLine);
  centre->Add(horizontal, 1, 1);
  Add(centre, 2, 2);
}

}  // namespace velkaro
