/*
 * Covers three helpers: a resource text that is looked up on demand, an information toast, and a
 * factory for pages. They rest on process-wide state, namely the registered text sets, the text
 * culture, the dialog service and the locator. The tests therefore put that state in order around
 * their calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/async/MainLoop.h"
#include "platform/core/Culture.h"
#include "platform/core/TimeSpan.h"
#include "platform/dialogs/DialogService.h"
#include "platform/i18n/ResourceSets.h"
#include "platform/i18n/TextCulture.h"
#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "tests/support/FakeAppPages.h"
#include "util/CurrentContextPageFactory.h"
#include "util/ResourceText.h"
#include "util/ShowInfoToast.h"

namespace velkaro {
namespace {

using platform::core::Culture;
using platform::i18n::CultureTexts;
using platform::i18n::TextEntry;

constexpr std::array<TextEntry, 1> NeutralTexts{{{"Greeting", "Hello"}}};
constexpr std::array<TextEntry, 1> GermanTexts{{{"Greeting", "Hallo"}}};
// The entry with the empty culture name supplies the texts under the invariant culture.
constexpr std::array<CultureTexts, 2> Texts{{{"", NeutralTexts}, {"de", GermanTexts}}};

TEST(ResourceTextTest, TheSetsTextInTheCurrentTextCultureOrTheMarkedKey) {
  platform::i18n::ResourceSets::Register("Greetings", Texts);
  platform::i18n::TextCulture::SetCurrent(&Culture::Invariant());
  // One object serves both cultures below. It remembers the culture it was created in, yet Text()
  // follows the one current at the call, so it gives "Hello" and then "Hallo".
  const ResourceText greeting("Greetings", "Greeting");
  EXPECT_EQ(greeting.CreationCulture(), &Culture::Invariant());
  EXPECT_EQ(greeting.Text(), "Hello");
  platform::i18n::TextCulture::SetCurrent(&Culture::Get("de"));
  EXPECT_EQ(greeting.Text(), "Hallo");
  platform::i18n::TextCulture::SetCurrent(nullptr);
  // A missing key and a missing set end alike: the key in brackets, with no exception.
  EXPECT_EQ(ResourceText("Greetings", "Farewell").Text(), "[Farewell]");
  EXPECT_EQ(ResourceText("NoSuchSet", "Greeting").Text(), "[Greeting]");
}

TEST(ShowInfoToastTest, OneToastOfFiveSecondsWithTheThreeTexts) {
  auto& dialogs = platform::dialogs::DialogService::Instance();
  dialogs.Reset();
  ShowInfoToast(dialogs);
  // Lets work queued on the main loop finish before the toasts are read.
  platform::async::MainLoop::Instance().RunUntilIdle();
  const auto toasts = dialogs.Toasts();
  // Stops the test here on a wrong count, as the lines below index the first toast.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].Text, TextResourceSet3::InfoText1().value() + " " +
                                TextResourceSet3::InfoText2().value() + " - " +
                                TextResourceSet3::InfoText3().value());
  EXPECT_EQ(toasts[0].Duration, platform::core::TimeSpan::FromSeconds(5));
  dialogs.Reset();
}

class CurrentContextPageFactoryTest : public ::testing::Test {
 protected:
  // The factory instance outlives a test, so one left by earlier code would keep its old page
  // maker.
  void SetUp() override { CurrentContextPageFactory::Reset(); }
  void TearDown() override {
    CurrentContextPageFactory::Reset();
    platform::locator::Locator::Current().Reset();
  }
};

TEST_F(CurrentContextPageFactoryTest, PagesComeFromThePageMakerResolvedOnFirstUse) {
  auto pages = std::make_shared<testing::FakeAppPages>();
  platform::locator::Locator::Current().RegisterConstant<IAppPages>(pages);
  auto& factory = CurrentContextPageFactory::Instance();
  // Emptying the locator after the first Instance() shows that the page maker was resolved then
  // and kept: CreatePage still reaches it.
  platform::locator::Locator::Current().Reset();
  const auto page = factory.CreatePage();
  ASSERT_TRUE(page.IsCompleted());
  EXPECT_NE(dynamic_cast<const testing::TableFormPage*>(page.Result().get()), nullptr);
  // A second call makes a new page instead of handing out the first, which brings the maker's
  // count to 2.
  EXPECT_NE(factory.CreatePage().Result(), page.Result());
  EXPECT_EQ(pages->TableFormPages, 2);
  EXPECT_EQ(&CurrentContextPageFactory::Instance(), &factory);
}

}  // namespace
}  // namespace velkaro
