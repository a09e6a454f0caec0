#pragma once

#include <memory>

#include "platform/ui/Page.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A page showing one view inside its padding.
class ContentPage : public Page {
 public:
  ContentPage();

  const std::shared_ptr<View>& Content() const { return content_; }
  void SetContent(std::shared_ptr<View> content);

 protected:
  void LayoutChildren(double width, double height) override;

 private:
  std::shared_ptr<View> content_;
};

}  // namespace platform::ui
