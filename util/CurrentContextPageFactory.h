#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/ui/Page.h"
#include "util/IAppPages.h"

namespace velkaro {

// Makes the table form page, which takes the current-context service: code below the pages can
// name neither, so the page maker builds it. The one instance resolves the page maker from the
// service locator when it is first used.
class CurrentContextPageFactory {
 public:
  static CurrentContextPageFactory& Instance();
  // Ends the instance, so that the next Instance makes one that resolves the page maker from the
  // locator of that moment; for tests that register their own. Main thread only, like Instance.
  static void Reset();

  // Completes at once with a new page, or with the page maker's failure; InvalidOperationError
  // when no page maker was registered at first use.
  platform::async::Task<std::shared_ptr<platform::ui::Page>> CreatePage() const;

 private:
  CurrentContextPageFactory();

  std::shared_ptr<IAppPages> pages_;
};

}  // namespace velkaro
