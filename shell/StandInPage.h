#pragma once

#include <memory>
#include <string>

#include "platform/ui/ContentPage.h"

namespace velkaro {

// Shown in place of one of the app's pages while that page is not built yet: a content page
// titled after the page, registered under its name, with one label showing the name.
class StandInPage final : public platform::ui::ContentPage {
 public:
  static std::shared_ptr<StandInPage> Create(std::string name);
};

}  // namespace velkaro
