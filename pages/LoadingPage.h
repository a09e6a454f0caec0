#pragma once

#include <memory>
#include <string>

#include "platform/ui/ContentPage.h"
#include "platform/ui/Label.h"

namespace velkaro {

// The busy screen: a running activity indicator over a one-line message, the loading text
// until the message is set. The page is its own binding context.
class LoadingPage final : public platform::ui::ContentPage {
 public:
  // Made through its shared owner, since the page binds to and names itself.
  static std::shared_ptr<LoadingPage> Create();

  std::string Message() const { return MessageLabel->Text(); }
  void SetMessage(const std::string& message) { MessageLabel->SetText(message); }

  const std::shared_ptr<platform::ui::Label> MessageLabel = std::make_shared<platform::ui::Label>();

 private:
  LoadingPage() = default;

  void BuildLayout();
};

}  // namespace velkaro
