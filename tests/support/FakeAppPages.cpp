#include "tests/support/FakeAppPages.h"

namespace velkaro::testing {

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

std::shared_ptr<platform::ui::Page> FakeAppPages::MakeRootPage() {
  ++RootPages;
  return std::make_shared<RootPage>();
}

std::shared_ptr<platform::ui::Page> FakeAppPages::MakeLoadingPage() {
  ++LoadingPages;
  return std::make_shared<LoadingPage>();
}

}  // namespace velkaro::testing
