/*
 * Each creation gives a new page, and a sign-in page is known by its runtime type, so one made by
 * another instance passes too.
 */
#include "tests/util/FakeAppPages.h"

namespace velkaro::test {

std::shared_ptr<platform::ui::Page> FakeAppPages::CreateSignInPage() {
  ++SignInPages;
  return std::make_shared<SignInPage>();
}

bool FakeAppPages::IsSignInPage(const platform::ui::Page& page) const {
  return dynamic_cast<const SignInPage*>(&page) != nullptr;
}

std::shared_ptr<platform::ui::Page> FakeAppPages::CreateTableFormPage() {
  ++TableFormPages;
  return std::make_shared<TableFormPage>();
}

}  // namespace velkaro::test
