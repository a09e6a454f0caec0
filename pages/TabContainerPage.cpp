/*
 * Builds two chart tabs and a toolbar that acts on their view models. The constructor makes the
 * tabs and the period item, and BuildToolbar connects the handlers once Create holds the page. A
 * refresh goes to the shown tab alone, while a period picked in the action sheet goes from
 * ChoosePeriod to SetPeriod, which writes it to both tabs and changes the icon.
 */
#include "pages/TabContainerPage.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pages/PageErrors.h"
#include "pages/views/ImageNames.h"
#include "platform/async/Detach.h"
#include "platform/core/Format.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "viewmodels/IconNames.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

constexpr const char* ChoiceOrigin = "TabContainerPage.ChoosePeriod";
constexpr int RefreshPriority = 1;
constexpr int PeriodChoicePriority = 0;

std::shared_ptr<CodeChartPage> ChartTab(std::string_view kind,
                                        const std::optional<std::string>& title) {
  return std::make_shared<CodeChartPage>(std::string(kind), Text(title),
                                         std::string(IconNames::Chart));
}

// Any number of months other than LongPeriod gets the three-month icon.
std::string PeriodIcon(int32_t months) {
  return std::string(months == TabContainerPage::LongPeriod ? ImageNames::PeriodSix
                                                            : ImageNames::PeriodThree);
}

// Keeps the page while the sheet waits for the user; nothing escapes into the main loop.
Task<> ChoosePeriodOn(std::shared_ptr<TabContainerPage> page, Task<> choice) {
  // Held until after the catch block, where co_await is allowed again for the report.
  std::exception_ptr error;
  try {
    co_await choice;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) co_await PageErrors::Report(error, ChoiceOrigin, page);
}

}  // namespace

// The period item gets an empty action, because its click needs a weak pointer to the page, which
// is not available during construction; BuildToolbar subscribes to Clicked instead.
TabContainerPage::TabContainerPage()
    : FirstTab(ChartTab(FirstKind, TextResourceSet1::TabContainerFirstTabText())),
      SecondTab(ChartTab(SecondKind, TextResourceSet1::TabContainerSecondTabText())),
      PeriodChoiceItem(std::make_shared<ui::ToolbarItem>(
          Text(TextResourceSet1::PeriodChoiceItemText()), PeriodIcon(ShortPeriod), [] {},
          ui::ToolbarItemOrder::Default, PeriodChoicePriority)) {
  SetTitle(Text(TextResourceSet1::TabContainerTitleText()));
  SetIsSwipePagingEnabled(false);
  Add(FirstTab);
  Add(SecondTab);
}

std::shared_ptr<TabContainerPage> TabContainerPage::Create() {
  std::shared_ptr<TabContainerPage> page(new TabContainerPage());
  page->BuildToolbar();
  return page;
}

void TabContainerPage::BuildToolbar() {
  const std::weak_ptr<TabContainerPage> weak =
      std::static_pointer_cast<TabContainerPage>(shared_from_this());
  AddToolbarItem(std::make_shared<ui::ToolbarItem>(
      Text(TextResourceSet1::RefreshItemText()), std::string(ImageNames::Refresh),
      [weak] {
        if (const auto page = weak.lock()) page->RefreshShownTab();
      },
      ui::ToolbarItemOrder::Default, RefreshPriority));
  periodClicked_ = PeriodChoiceItem->Clicked().Subscribe([weak](const ui::ToolbarItemClickedArgs&) {
    if (const auto page = weak.lock()) {
      // ChoosePeriod reaches the page through a bare this, which its coroutine frame does not own,
      // so the page is passed along to stay alive until the choice ends.
      platform::async::Detach(ChoosePeriodOn(page, page->ChoosePeriod()), ChoiceOrigin);
    }
  });
  AddToolbarItem(PeriodChoiceItem);
}

void TabContainerPage::SelectTab(int index) {
  // With two tabs, -1 and 2 return here, while 0 and 1 select a tab.
  if (index < 0 || static_cast<std::size_t>(index) >= Children().size()) return;
  SetCurrentPage(Children()[static_cast<std::size_t>(index)]);
}

void TabContainerPage::RefreshShownTab() const {
  for (const auto& tab : {FirstTab, SecondTab}) {
    if (CurrentPage() == tab) {
      tab->ViewModel->RefreshCommand()->Execute().Launch();
      return;
    }
  }
}

Task<> TabContainerPage::ChoosePeriod() {
  const std::string format = Text(TextResourceSet1::PeriodChoiceFormat());
  std::vector<std::string> choices;
  for (const int32_t months : {ShortPeriod, LongPeriod}) {
    choices.push_back(platform::core::Format(format, {months}));
  }
  // The loop put the three-month text at index 0 and the six-month text at 1. Both are copied
  // because choices is moved into the sheet, and the answer is compared with them afterwards.
  const std::string shortChoice = choices[0];
  const std::string longChoice = choices[1];
  const std::optional<std::string> answer =
      co_await DisplayActionSheet(PeriodChoiceItem->Text(), Text(TextResourceSet1::CancelText()),
                                  std::nullopt, std::move(choices));
  if (answer == shortChoice) SetPeriod(ShortPeriod);
  if (answer == longChoice) SetPeriod(LongPeriod);
}

void TabContainerPage::SetPeriod(int32_t months) {
  // The hidden tab gets the period too, so both charts and the single icon agree after a tab
  // change.
  FirstTab->ViewModel->Months.Set(months);
  SecondTab->ViewModel->Months.Set(months);
  PeriodChoiceItem->SetIconImageSource(ui::ImageSource::FromFile(PeriodIcon(months)));
}

}  // namespace velkaro
