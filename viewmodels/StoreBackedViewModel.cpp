/*
 * Loads the stored subjects into a sorted list and opens a page for the one passed to the open
 * command. The constructor does the reading and sorting, so the list is complete before anything
 * can bind to it. Opening looks up the page service at each call and depends on the main page of
 * that moment.
 */
#include "viewmodels/StoreBackedViewModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/locator/Locator.h"
#include "platform/rx/Schedulers.h"
#include "platform/sql/TableQuery.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "util/IAppPages.h"

namespace velkaro {

namespace {

constexpr std::string_view NoRootText =
    "The subject page is not opened: the main page is not the root flyout page.";

}  // namespace

StoreBackedViewModel::StoreBackedViewModel()
    : log_(platform::locator::Locator::Current().GetLogger<StoreBackedViewModel>()) {
  Title.Set(TextResourceSet3::TableListCaption().value_or(""));
  std::vector<SubjectPtr> subjects;
  LocalDatabase::Connection().Table<TextMappedRecord>().ForEach([&](TextMappedRecord&& row) {
    subjects.push_back(std::make_shared<const TextMappedRecord>(std::move(row)));
  });
  // Being stable, the sort keeps subjects that compare equal in the order in which the table
  // returned them.
  std::stable_sort(
      subjects.begin(), subjects.end(),
      [this](const SubjectPtr& a, const SubjectPtr& b) { return order_.Compare(*a, *b) < 0; });
  items_.AddRange(std::move(subjects));
  openItem_ = OpenCommand::Create([this](SubjectPtr subject) { return Open(subject); },
                                  {.OutputScheduler = platform::rx::Schedulers::MainThread()});
  DefineProperty<const platform::rx::IReadOnlyObservableList<SubjectPtr>*>(
      "Items", [this] { return &items_; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("OpenItemCommand",
                                                          [this] { return openItem_; });
}

platform::async::Task<> StoreBackedViewModel::Open(const SubjectPtr& subject) const {
  if (!subject) return platform::async::Task<>::Completed();
  const auto pages = platform::locator::Locator::Current().GetService<IAppPages>();
  platform::ui::Navigation* navigation = pages ? pages->RootDetailNavigation() : nullptr;
  // Covers both a missing page service and a main page without the needed navigation; the command
  // then completes normally, with a line in the log.
  if (navigation == nullptr) {
    log_->Info(NoRootText);
    return platform::async::Task<>::Completed();
  }
  // A navigation was found, so pages is not null here, and the subject page is built only when it
  // can be pushed.
  return navigation->Push(pages->MakeSubjectPage(subject), true);
}

}  // namespace velkaro
