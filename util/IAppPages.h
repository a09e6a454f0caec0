#pragma once

#include <memory>

#include "platform/ui/Page.h"

namespace velkaro {

// The pages that code below the pages opens or creates, made by the pages themselves; resolved
// from the service locator.
class IAppPages {
 public:
  virtual ~IAppPages() = default;

  // A new sign-in page.
  virtual std::shared_ptr<platform::ui::Page> CreateSignInPage() = 0;
  virtual bool IsSignInPage(const platform::ui::Page& page) const = 0;
  // A new table form page, given the current-context service that holds the user's rights.
  virtual std::shared_ptr<platform::ui::Page> CreateTableFormPage() = 0;
};

}  // namespace velkaro
