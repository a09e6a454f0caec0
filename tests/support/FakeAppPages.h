#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/ui/ContentPage.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Page.h"
#include "util/IAppPages.h"

namespace velkaro::testing {

class SignInPage final : public platform::ui::ContentPage {};
class TableFormPage final : public platform::ui::ContentPage {};
class TenTabPage final : public platform::ui::ContentPage {};
class SubjectPage final : public platform::ui::ContentPage {};
class LoadingPage final : public platform::ui::ContentPage {};

// Makes plain pages of its own types, counts them and keeps what the record pages were made
// with. Its root detail navigation is a real navigation page's, offered while RootShown holds.
class FakeAppPages final : public IAppPages {
 public:
  struct TenTabRequest {
    std::shared_ptr<const RightsSet> Context;
    std::vector<RecordPtr> Records;
    RecordPtr Record;
    int32_t Start = 0;
    std::shared_ptr<platform::ui::Page> Page;
  };

  int SignInPages = 0;
  int TableFormPages = 0;
  int LoadingPages = 0;
  bool RootShown = true;
  std::vector<TenTabRequest> TenTabPages;
  std::vector<std::shared_ptr<const TextMappedRecord>> SubjectPages;
  // Thrown by the record and subject page makers when set.
  std::exception_ptr PageFailure;

  // Main thread: the navigation page is made on first use.
  platform::ui::NavigationPage& Detail();

  std::shared_ptr<platform::ui::Page> CreateSignInPage() override;
  bool IsSignInPage(const platform::ui::Page& page) const override;
  std::shared_ptr<platform::ui::Page> CreateTableFormPage() override;
  std::shared_ptr<platform::ui::Page> MakeLoadingPage() override;
  platform::ui::Navigation* RootDetailNavigation() override;
  std::shared_ptr<platform::ui::Page> MakeTenTabPage(std::shared_ptr<const RightsSet> context,
                                                     std::vector<RecordPtr> records,
                                                     RecordPtr record, int32_t start) override;
  std::shared_ptr<platform::ui::Page> MakeSubjectPage(
      std::shared_ptr<const TextMappedRecord> subject) override;

 private:
  std::shared_ptr<platform::ui::NavigationPage> detail_;
};

}  // namespace velkaro::testing
