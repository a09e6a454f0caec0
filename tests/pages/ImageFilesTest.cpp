/*
 * Loads the images whose names the view constants and view models give, and fails for a name that
 * yields no image, a placeholder or a picture of a single colour. A helper gathers the names into
 * one list and a single test walks it. The names go to the loader exactly as the constants spell
 * them, so a misspelt constant fails just as an absent file does.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pages/views/ImageNames.h"
#include "platform/ui/ImageLoader.h"
#include "tests/pages/support/PageScreen.h"
#include "viewmodels/FeatureFlagViewModel.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/RecordDetailViewModel.h"
#include "viewmodels/SimpleInfoViewModel.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;

// Every image file the code names.
std::vector<std::string_view> NamedImages() {
  using I = ImageNames;
  // A string_view does not own its characters, so what goes in here has to outlive the list, as
  // constants do. A constant added to one of these classes is not picked up by itself and stays
  // unchecked until it is named here.
  std::vector<std::string_view> names = {I::InfoLogo,
                                         I::Previous,
                                         I::HideKeypad,
                                         I::AppLogo,
                                         I::SecondStatusWatch,
                                         I::SecondStatusRaised,
                                         I::SecondStatusAlarm,
                                         I::SecondStatusCritical,
                                         I::StatusDefault,
                                         I::StatusFlag,
                                         I::FormSettings,
                                         I::ChannelOn,
                                         I::ChannelOff,
                                         I::Refresh,
                                         I::Next,
                                         I::SignOut,
                                         I::PeriodThree,
                                         I::PeriodSix,
                                         I::Options,
                                         I::SortOrder,
                                         I::Search,
                                         I::Subjects,
                                         I::Categories,
                                         I::Menu,
                                         I::MenuList,
                                         I::Workspace,
                                         I::MenuLauncher,
                                         I::EventKindEntity,
                                         I::EventKindHealth,
                                         I::EventKindSystem,
                                         I::EventKindNote,
                                         I::EventStatusAlert,
                                         I::EventStatusStale,
                                         I::EventStatusMissing,
                                         I::EventStatusCurrent,
                                         I::MenuCommands,
                                         IconNames::Default,
                                         IconNames::Chart,
                                         IconNames::Level,
                                         IconNames::Temperature,
                                         IconNames::Period,
                                         IconNames::Settings,
                                         FeatureFlagViewModel::IconName,
                                         RecordDetailViewModel::IconName,
                                         SimpleInfoViewModel::IconName};
  // This array goes in whole, so an entry added to it is tested with no change here.
  names.insert(names.end(), std::begin(I::FirstStatusIcons), std::end(I::FirstStatusIcons));
  return names;
}

class ImageFilesTest : public ::testing::Test, public PageScreen {};

// A plain square of one colour shows nothing of what it names.
TEST_F(ImageFilesTest, EveryNamedImageIsThereAndMoreThanOneColour) {
  for (const std::string_view name : NamedImages()) {
    // Puts the name into the failure messages, which would otherwise not tell which image of the
    // loop they mean.
    SCOPED_TRACE(std::string(name));
    const auto image = ui::ImageLoader::Load(ui::ImageSource::FromFile(std::string(name)));
    // The lines below dereference the image, so a null one ends the test and leaves the later
    // names unchecked.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsPlaceholder);
    // The set keeps one copy of each pixel value: pixels A, A, B leave two and pass, a plain
    // square leaves one and fails, and an image without pixels leaves zero and fails too.
    const std::set<uint32_t> colours(image->Pixels.begin(), image->Pixels.end());
    EXPECT_GT(colours.size(), 1u);
  }
}

}  // namespace
}  // namespace velkaro::test
