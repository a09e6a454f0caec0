/*
 * Hands out one factory, made on first use, that looks up the page maker once in its constructor
 * and asks it for a new page on each call.
 */
#include "util/CurrentContextPageFactory.h"

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace velkaro {

namespace {

// Instance and Reset share this pointer; being local to the function, it is initialised on the
// first call, whatever the order of other statics.
std::unique_ptr<CurrentContextPageFactory>& Made() {
  static std::unique_ptr<CurrentContextPageFactory> made;
  return made;
}

}  // namespace

CurrentContextPageFactory& CurrentContextPageFactory::Instance() {
  auto& made = Made();
  if (!made) made.reset(new CurrentContextPageFactory());
  return *made;
}

// A reference taken from Instance earlier must not be used after this.
void CurrentContextPageFactory::Reset() { Made().reset(); }

CurrentContextPageFactory::CurrentContextPageFactory()
    : pages_(platform::locator::Locator::Current().GetService<IAppPages>()) {}

platform::async::Task<std::shared_ptr<platform::ui::Page>> CurrentContextPageFactory::CreatePage()
    const {
  if (!pages_) throw platform::core::InvalidOperationError("No page maker is registered.");
  co_return pages_->CreateTableFormPage();
}

}  // namespace velkaro
