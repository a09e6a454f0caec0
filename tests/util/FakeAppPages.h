#pragma once

#include <memory>

#include "platform/ui/ContentPage.h"
#include "platform/ui/Page.h"
#include "util/IAppPages.h"

namespace velkaro::test {

class SignInPage final : public platform::ui::ContentPage {};
class TableFormPage final : public platform::ui::ContentPage {};

// Makes plain pages of its own types and counts them.
class FakeAppPages final : public IAppPages {
 public:
  int SignInPages = 0;
  int TableFormPages = 0;

  std::shared_ptr<platform::ui::Page> CreateSignInPage() override;
  bool IsSignInPage(const platform::ui::Page& page) const override;
  std::shared_ptr<platform::ui::Page> CreateTableFormPage() override;
};

}  // namespace velkaro::test
