#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Navigation.h"
#include "platform/ui/Page.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/RightsSet.h"
#include "server/records/TextMappedRecord.h"

namespace velkaro {

// The pages that code below the pages opens or creates, made by the pages themselves; resolved
// from the service locator.
class IAppPages {
 public:
  using RecordPtr = std::shared_ptr<const MainEntityRecord>;

  virtual ~IAppPages() = default;

  // A new sign-in page.
  virtual std::shared_ptr<platform::ui::Page> CreateSignInPage() = 0;
  virtual bool IsSignInPage(const platform::ui::Page& page) const = 0;
  // A new table form page, given the current-context service that holds the user's rights.
  virtual std::shared_ptr<platform::ui::Page> CreateTableFormPage() = 0;
  // A new page shown modally while a choice is applied.
  virtual std::shared_ptr<platform::ui::Page> MakeLoadingPage() = 0;

  // The navigation of the root flyout page's detail page while the root flyout page is the
  // application's main page; null while any other page is, or none. Main thread.
  virtual platform::ui::Navigation* RootDetailNavigation() = 0;
  // A new ten-tab page of the record, which can step through the records; start says which of
  // its children it opens with.
  virtual std::shared_ptr<platform::ui::Page> MakeTenTabPage(
      std::shared_ptr<const RightsSet> context, std::vector<RecordPtr> records, RecordPtr record,
      int32_t start) = 0;
  // A new subject page of the subject.
  virtual std::shared_ptr<platform::ui::Page> MakeSubjectPage(
      std::shared_ptr<const TextMappedRecord> subject) = 0;
};

}  // namespace velkaro
