#pragma once

#include <memory>
#include <string>

#include "platform/ui/ContentPage.h"

namespace velkaro {

// Shown in place of one of the app's pages while that page is not built yet: a content page
// titled after the page, registered under its name, with one label.
class StandInPage final : public platform::ui::ContentPage {
 public:
  // The label shows the text, or the page's name when the text is empty.
  static std::shared_ptr<StandInPage> Create(std::string name, std::string text = {});
};

}  // namespace velkaro
