#include "platform/ui/ContentPage.h"

#include <algorithm>

namespace platform::ui {

ContentPage::ContentPage() = default;

void ContentPage::SetContent(std::shared_ptr<View> content) {
  if (ReplaceLogicalChild(content_, std::move(content))) InvalidateMeasure();
}

void ContentPage::LayoutChildren(double width, double height) {
  if (!content_ || !content_->IsVisible()) return;
  const Thickness padding = Padding();
  content_->ArrangeInSlot(Rect{padding.Left, padding.Top,
                               std::max(0.0, width - padding.HorizontalThickness()),
                               std::max(0.0, height - padding.VerticalThickness())});
}

}  // namespace platform::ui
