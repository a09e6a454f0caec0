#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/OpeningGate.h"
#include "pages/ReactiveListPageB.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/IDisposable.h"
#include "server/records/RightsSet.h"
#include "util/PageTracker.h"
#include "viewmodels/dashboard/DashboardItemBase.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro {

// The home dashboard: one list page per category of the stored records, swiped through, three of
// them only with their rights. Its toolbar opens the search over all records, the sort order, the
// options (synchronise now, jump to a category) and the subject choices. While shown it follows
// the pending notification target: the heat and health targets select their categories. Main
// thread.
class DashboardCarouselPage final : public platform::ui::CarouselPage,
                                    public platform::ui::IDisposable {
 public:
  static constexpr const char* TrackerName = "DashboardCarouselPage";

  // Without rights (no context stored yet) the user holds none. Starts the records' first load;
  // a failing one shows the error alert. Made through its shared owner, since its handlers hold
  // it weakly.
  static std::shared_ptr<DashboardCarouselPage> Create(std::shared_ptr<const RightsSet> rights);
  ~DashboardCarouselPage() override;

 private:
  // Declared before the view model: the rights and the tracker come first, and the tracker
  // begins before the view model is made.
  const std::shared_ptr<const RightsSet> rights_;
  PageTracker tracker_{TrackerName};

 public:
  const RightsSet& Rights() const { return *rights_; }
  const std::shared_ptr<StoreJoinViewModel> ViewModel;
  // The children of rights 1 and 2, or none without them: the children that the heat and the
  // health targets select.
  const std::shared_ptr<ReactiveListPageB>& FirstRightPage() const { return firstRightPage_; }
  void SetFirstRightPage(std::shared_ptr<ReactiveListPageB> page) {
    firstRightPage_ = std::move(page);
  }
  const std::shared_ptr<ReactiveListPageB>& SecondRightPage() const { return secondRightPage_; }
  void SetSecondRightPage(std::shared_ptr<ReactiveListPageB> page) {
    secondRightPage_ = std::move(page);
  }

  // Ends the record source's reload triggers.
  void Dispose() override;

 protected:
  void OnAppearing() override;
  void OnDisappearing() override;

 private:
  struct Category {
    std::shared_ptr<DashboardItemBase> Item;
    std::shared_ptr<ReactiveListPageB> Page;
  };

  explicit DashboardCarouselPage(std::shared_ptr<const RightsSet> rights);

  // The tracker's begin, then the view model.
  std::shared_ptr<StoreJoinViewModel> MakeViewModel();
  void AddCategories();
  void AddToolbarItems();
  void UpdateTitle();
  void OnNotificationTarget(const std::optional<std::string>& target);
  void ShowOptions();

  static platform::async::Task<std::optional<std::string>> Ask(
      const std::weak_ptr<DashboardCarouselPage>& weak, std::string title,
      std::vector<std::string> choices);
  static platform::async::Task<> Load(std::weak_ptr<DashboardCarouselPage> weak);
  static platform::async::Task<> OpenSearch(std::weak_ptr<DashboardCarouselPage> weak);
  static platform::async::Task<> ChooseSortOrder(std::weak_ptr<DashboardCarouselPage> weak);
  static platform::async::Task<> ShowCategories(std::weak_ptr<DashboardCarouselPage> weak);
  static platform::async::Task<> OpenButtonList(std::weak_ptr<DashboardCarouselPage> weak);
  static platform::async::Task<> SynchroniseNow(std::weak_ptr<DashboardCarouselPage> weak);
  // The search and the subject choices open one page at a time.
  static void OpenOnce(const std::weak_ptr<DashboardCarouselPage>& weak,
                       platform::async::Task<> (*opening)(std::weak_ptr<DashboardCarouselPage>),
                       const char* origin);

  std::weak_ptr<DashboardCarouselPage> Weak();

  std::vector<Category> categories_;
  std::shared_ptr<ReactiveListPageB> firstRightPage_;
  std::shared_ptr<ReactiveListPageB> secondRightPage_;
  OpeningGate opening_;
  platform::core::Connection recordsReset_;
  platform::core::Connection notificationTarget_;
  bool disposed_ = false;
};

}  // namespace velkaro
