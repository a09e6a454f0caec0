#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/locator/Logger.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableList.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/records/TextMappedRecord.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/SubjectOrder.h"

namespace velkaro {

// The stored subjects, read once, in subject order; a tapped one opens its subject page. Main
// thread.
class StoreBackedViewModel final : public platform::rx::NotifyingObject {
 public:
  using SubjectPtr = std::shared_ptr<const TextMappedRecord>;
  using OpenCommand = platform::rx::ReactiveCommand<SubjectPtr>;

  // Reads the table now; its errors leave here.
  StoreBackedViewModel();

  platform::rx::Property<std::string> Title{this, "Title", std::string()};
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconNames::Default)};

  const platform::rx::ObservableList<SubjectPtr>& Items() const { return items_; }
  // Pushes the subject's page on the root flyout page's detail; with another main page, or
  // without a subject, it opens nothing.
  const std::shared_ptr<OpenCommand>& OpenItemCommand() const { return openItem_; }

 private:
  platform::async::Task<> Open(const SubjectPtr& subject) const;

  const std::shared_ptr<platform::locator::Logger> log_;
  const SubjectOrder order_{};
  platform::rx::ObservableList<SubjectPtr> items_;
  std::shared_ptr<OpenCommand> openItem_;
};

}  // namespace velkaro
