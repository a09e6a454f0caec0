#include <gtest/gtest.h>

#include <memory>

#include "pages/DayPeriodPage.h"
#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "tests/pages/support/PageScreen.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;
using platform::render::testing::Near;

// Pages on the app's real client, against the development server in this process.
class PagesAgainstServerTest : public testing::DevServerFixture, public PageScreen {
 protected:
  void SetUp() override {
    DevServerFixture::SetUp();
    Locator::Current().RegisterConstant<IServerApiClientProvider>(serverProvider);
  }
  void TearDown() override {
    application.SetMainPage(nullptr);
    platform::async::MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    DevServerFixture::TearDown();
  }
};

TEST_F(PagesAgainstServerTest, TheDayPeriodPageShowsTheEntitysEntriesOnTheirColours) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = 4;
  const auto page = DayPeriodPage::Create(entity);
  Show(page);
  RunUntil([&] { return !page->ViewModel->EventData()->IsEmpty(); });

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->PeriodList));
  const auto& entries = *page->ViewModel->EventData();
  const auto& cells = page->PeriodList->RealizedCells();
  ASSERT_FALSE(cells.empty());
  for (std::size_t row = 0; row < cells.size() && row < entries.Count(); ++row) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*cells[row]);
    if (bounds.Y + 2 >= Window.Height) break;
    EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(bounds.X + 2), static_cast<int>(bounds.Y + 2)),
                     entries.At(row).StatusColor()))
        << "row " << row;
  }
  EXPECT_TRUE(ShowsText(image, entries.At(0).StatusText()));
}

}  // namespace
}  // namespace velkaro::test
