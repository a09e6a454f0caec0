/*
 * Shows one entity at a time on a set of tabs and steps through a list of entities with two
 * toolbar items. The view model holds the list and the current position; the tabs are made for the
 * current entity and get the new one after each step, while the title follows the index. Rights
 * decide which chart tabs exist, and the platform decides their order and nesting. Tabs that were
 * not made stay null, which selection and updating allow for.
 */
#include "pages/TenTabPage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pages/views/ImageNames.h"
#include "platform/core/Error.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Unit.h"
#include "platform/ui/Device.h"
#include "resources/TextResourceSet1.h"
#include "util/ValueFormats.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

namespace ui = platform::ui;

namespace {

// Above the charts of the entity's periods in the layout without nested tabs.
constexpr double PeriodChartsTop = 40;

// The item runs the view model's command directly. The page learns of a step only from the
// command's results, in FollowSteps.
std::shared_ptr<ui::ToolbarItem> StepItem(std::string text, std::string_view icon,
                                          std::shared_ptr<platform::rx::ICommand> command) {
  auto item = std::make_shared<ui::ToolbarItem>();
  item->SetText(text);
  item->SetIconImageSource(ui::ImageSource::FromFile(std::string(icon)));
  item->SetCommand(std::move(command));
  item->SetOrder(ui::ToolbarItemOrder::Default);
  item->SetPriority(1);
  return item;
}

}  // namespace

TenTabPage::TenTabPage() : ViewModel(MakeViewModel()) {}

// Runs while ViewModel is being initialized, so it may use only the base class and members
// declared before ViewModel; tracker_ has to be one of them. The tracked span begins here, before
// the view model is made, and ends in Create once the entities are loaded, so it leaves out the
// making of the tabs.
std::shared_ptr<RecordPagerViewModel> TenTabPage::MakeViewModel() {
  SetOffscreenPageLimit(TabLimit);
  tracker_.Begin();
  return std::make_shared<RecordPagerViewModel>();
}

// The order matters: the entities come first because the tabs are made with the current one,
// SelectTab needs the tabs, and UpdateTabs uses the first two without a null check. Missing rights
// are replaced by a default set. A tab number outside 0 to 5 throws from here.
std::shared_ptr<TenTabPage> TenTabPage::Create(std::shared_ptr<const RightsSet> rights,
                                               std::vector<RecordPtr> entities, RecordPtr selected,
                                               int32_t tab) {
  std::shared_ptr<TenTabPage> page(new TenTabPage());
  page->LoadEntities(std::move(entities), selected);
  page->tracker_.End();
  page->FollowIndex();
  page->SetIsSwipePagingEnabled(false);
  page->AddTabs(rights ? *rights : RightsSet{});
  page->SelectTab(tab);
  page->AddStepItems();
  page->FollowSteps();
  page->UpdateTabs();
  return page;
}

// Looks for the selected row by identity, then by number. If the selected copy has number 7 and
// the list holds a reloaded 7, the list's record is used and stepping works as usual. If there is
// no 7, the page holds the old record alone. A null selection is passed on with the whole list.
void TenTabPage::LoadEntities(std::vector<RecordPtr> entities, const RecordPtr& selected) {
  // The list it came from is live: the selected row may be a copy from before a reload, or gone.
  if (!selected || std::find(entities.begin(), entities.end(), selected) != entities.end()) {
    ViewModel->LoadRecords(std::move(entities), selected);
    return;
  }
  const auto sameNumber = std::find_if(entities.begin(), entities.end(), [&](const RecordPtr& e) {
    return e && e->Number1 == selected->Number1;
  });
  if (sameNumber != entities.end()) {
    // A copy of the pointer, because the list that the iterator points into is moved in the same
    // call.
    const RecordPtr match = *sameNumber;
    ViewModel->LoadRecords(std::move(entities), match);
    return;
  }
  ViewModel->LoadRecords({selected}, selected);
}

// The iOS version is asked for only on iOS. A platform that is neither iOS nor Android gets the
// older layout.
bool TenTabPage::ModernTabLayout() {
  const std::string platformName = ui::Device::RuntimePlatform();
  return (platformName == ui::Device::kIOS && platform::ios::DeviceInfo::IsAtLeast(12, 1)) ||
         platformName == ui::Device::kAndroid;
}

// With all rights, iOS from 12.1 shows tabs 0, 1, 2, a nested page with 3 and 4, then 5. Android
// shows 0 to 5 in a row, and the older layout shows 0, 1, 2, 5, 3, 4. The numbers in the member
// names are therefore fixed identities, not positions in the bar.
void TenTabPage::AddTabs(const RightsSet& rights) {
  const RecordPtr current = ViewModel->Current();
  Tab0 = EntityDetailPage::Create(current);
  Add(Tab0);
  Tab1 = DayPeriodPage::Create(current);
  Add(Tab1);

  const std::weak_ptr<TenTabPage> weak = std::static_pointer_cast<TenTabPage>(shared_from_this());
  // The target tabs do not exist yet at this point; SelectTab looks them up when a result arrives
  // and does nothing if the rights left them out. The pointer is weak because the page owns Tab0
  // and with it the command.
  connections_.push_back(
      Tab0->SecondStatusCommand->Results().Subscribe([weak](const std::shared_ptr<StatusView>&) {
        if (const auto alive = weak.lock()) alive->SelectTab(3);
      }));
  connections_.push_back(
      Tab0->FirstStatusCommand->Results().Subscribe([weak](const std::shared_ptr<StatusView>&) {
        if (const auto alive = weak.lock()) alive->SelectTab(2);
      }));

  if (rights.HasRight(RightId::EntityCommands)) {
    Tab2 = std::make_shared<EntityChartPage1>(current);
    Add(Tab2);
  }
  const bool periods = rights.HasRight(RightId::EntityPeriods);
  const bool details = rights.HasRight(RightId::EntityDetails);
  // Both charts are made before the layout is chosen, since each of the branches below places the
  // same two pages.
  if (periods) {
    Tab3 = std::make_shared<EntityChartPage3>(current);
    Tab4 = std::make_shared<EntityChartPage2>(current);
  }
  if (ModernTabLayout()) {
    if (periods && ui::Device::RuntimePlatform() == ui::Device::kIOS) {
      NestedTabs = std::make_shared<ui::TabbedPage>();
      NestedTabs->SetTitle(TextResourceSet1::ColumnChartsTabText().value_or(""));
      NestedTabs->SetIconImageSource(ui::ImageSource::FromFile(std::string(IconNames::Chart)));
      NestedTabs->Add(Tab3);
      NestedTabs->Add(Tab4);
      Add(NestedTabs);
    } else if (periods) {
      Add(Tab3);
      Add(Tab4);
    }
    if (details) {
      Tab5 = std::make_shared<EntityChartPage4>(current);
      Add(Tab5);
    }
    return;
  }
  // In this layout the details tab goes in front of the two period charts, not behind them.
  if (details) {
    Tab5 = std::make_shared<EntityChartPage4>(current);
    Add(Tab5);
  }
  if (periods) {
    for (const std::shared_ptr<ui::Page>& chart : {std::shared_ptr<ui::Page>(Tab3), {Tab4}}) {
      chart->SetPadding(ui::Thickness(0, PeriodChartsTop, 0, 0));
      Add(chart);
    }
  }
}

// Takes the number of a tab member, not its place in the bar. A number outside the array throws,
// while a valid number whose tab was not made leaves the current tab as it is.
void TenTabPage::SelectTab(int32_t index) {
  const std::shared_ptr<ui::Page> tabs[] = {Tab0, Tab1, Tab2, Tab3, Tab4, Tab5};
  if (index < 0 || index >= static_cast<int32_t>(std::size(tabs))) {
    throw platform::core::ArgumentOutOfRangeError("index",
                                                  "There is no tab " + std::to_string(index) + ".");
  }
  const std::shared_ptr<ui::Page>& tab = tabs[index];
  if (!tab) return;
  // Both levels have to be set for a nested chart: choosing only the outer page would show
  // whichever of its two charts was current before.
  if ((index == 3 || index == 4) && NestedTabs) {
    NestedTabs->SetCurrentPage(tab);
    SetCurrentPage(NestedTabs);
    return;
  }
  SetCurrentPage(tab);
}

void TenTabPage::AddStepItems() {
  PreviousItem = StepItem(TextResourceSet1::PreviousItemText().value_or(""), ImageNames::Previous,
                          ViewModel->PreviousCommand);
  AddToolbarItem(PreviousItem);
  NextItem = StepItem(TextResourceSet1::NextItemText().value_or(""), ImageNames::Next,
                      ViewModel->NextCommand);
  AddToolbarItem(NextItem);
}

// Titles are set on the main thread whichever thread changes the index. A change can still be
// under way when the page is gone, so the handler locks a weak pointer.
void TenTabPage::FollowIndex() {
  const std::weak_ptr<TenTabPage> weak = std::static_pointer_cast<TenTabPage>(shared_from_this());
  connections_.push_back(
      (ViewModel->Index.Changes() | platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe([weak](int32_t index) {
            if (const auto alive = weak.lock()) alive->UpdateTitle(index);
          }));
}

void TenTabPage::FollowSteps() {
  const std::weak_ptr<TenTabPage> weak = std::static_pointer_cast<TenTabPage>(shared_from_this());
  // Either command leads to the same update, because UpdateTabs reads the current entity itself
  // and needs neither direction nor value from the result.
  connections_.push_back((platform::rx::Merge(ViewModel->NextCommand->Results(),
                                              ViewModel->PreviousCommand->Results()) |
                          platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
                             .Subscribe([weak](platform::rx::Unit) {
                               if (const auto alive = weak.lock()) alive->UpdateTabs();
                             }));
}

void TenTabPage::UpdateTitle(int32_t index) {
  const auto& items = ViewModel->Items->Items();
  // An index outside the list, such as 3 with three items, or an empty slot keeps the previous
  // title. The negative test comes first, before the cast to an unsigned type.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[index]) return;
  SetTitle(platform::core::Format(DetailValueFormat,
                                  {platform::core::Value(items[index]->OptionalNumber1)}));
}

// Expects AddTabs to have run: the first two tabs exist whatever the rights, the four chart tabs
// only with theirs. A new tab has to be added here too, or it would stay on the entity it was made
// with.
void TenTabPage::UpdateTabs() {
  const auto current = [this] { return ViewModel->Current(); };
  Tab0->ViewModel->Record.Set(current());
  Tab1->ViewModel->Record.Set(current());
  if (Tab3) Tab3->ViewModel->Entity.Set(current());
  if (Tab2) Tab2->ViewModel->Entity.Set(current());
  if (Tab4) Tab4->ViewModel->Entity.Set(current());
  if (Tab5) Tab5->ViewModel->Entity.Set(current());
}

void TenTabPage::OnAppearing() {
  TabbedPage::OnAppearing();
  tracker_.Appearing(1);
}

void TenTabPage::OnDisappearing() {
  TabbedPage::OnDisappearing();
  tracker_.Disappearing();
}

}  // namespace velkaro
