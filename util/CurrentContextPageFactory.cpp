#include "util/CurrentContextPageFactory.h"

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace velkaro {

CurrentContextPageFactory& CurrentContextPageFactory::Instance() {
  static CurrentContextPageFactory instance;
  return instance;
}

CurrentContextPageFactory::CurrentContextPageFactory()
    : pages_(platform::locator::Locator::Current().GetService<IAppPages>()) {}

platform::async::Task<std::shared_ptr<platform::ui::Page>> CurrentContextPageFactory::CreatePage()
    const {
  if (!pages_) throw platform::core::InvalidOperationError("No page maker is registered.");
  co_return pages_->CreateTableFormPage();
}

}  // namespace velkaro
