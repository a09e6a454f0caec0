/*
 * Holds one child view and arranges it inside the padding; a new measure is requested only when
 * the child is really replaced.
 */
#include "platform/ui/ContentPage.h"

#include <algorithm>

namespace platform::ui {

ContentPage::ContentPage() = default;

void ContentPage::SetContent(std::shared_ptr<View> content) {
  if (ReplaceLogicalChild(content_, std::move(content))) InvalidateMeasure();
}

void ContentPage::LayoutChildren(double width, double height) {
  if (!content_ || !content_->IsVisible()) return;
  content_->ArrangeInSlot(Padding().Inside(width, height));
}

}  // namespace platform::ui
