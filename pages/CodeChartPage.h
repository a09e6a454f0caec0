#pragma once

#include <memory>
#include <string>

#include "platform/ui/ContentPage.h"
#include "viewmodels/EntityListViewModelA.h"

namespace velkaro {

// One distribution chart filling the page, titled and iconned as its view model says; a tab of
// the chart tab container. Main thread.
class CodeChartPage final : public platform::ui::ContentPage {
 public:
  // The key selects what the view model asks for; title and icon become its own.
  CodeChartPage(std::string key, std::string title, std::string icon);

  const std::shared_ptr<EntityListViewModelA> ViewModel;

 private:
  void BuildLayout();
};

}  // namespace velkaro
