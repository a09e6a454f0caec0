/*
 * Checks the app's JSON settings on a reply with enumerations and dates: once by writing and
 * reading text, once by storing the reply in a file and opening it again. The settings are
 * installed as the serializer's default for the length of each test. The zone is fixed two hours
 * east of UTC, so the expected date text does not depend on the machine.
 */
#include "util/JsonConverterSettings.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/cache/CacheStore.h"
#include "platform/cache/SqliteBackend.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeZone.h"
#include "platform/json/JsonSerializer.h"
#include "server/records/EntityKind.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::TimeZone;
using platform::json::JsonSerializer;

struct Sample {
  EntityKind Kind = EntityKind::Unknown;
  std::optional<EntityKind> MaybeKind;
  DateTime Taken;
  std::optional<DateTime> Checked;
  bool operator==(const Sample&) const = default;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (Kind, MaybeKind, Taken, Checked))

struct SampleReply {
  std::vector<Sample> Items;
  bool operator==(const SampleReply&) const = default;
};
BOOST_DESCRIBE_STRUCT(SampleReply, (), (Items))

class JsonConverterSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { JsonSerializer::SetDefault(JsonConverterSettings()); }
  // The default is shared by the whole process, so empty settings are put back for the tests that
  // follow.
  void TearDown() override { JsonSerializer::SetDefault({}); }

  const platform::core::testing::TimeOverride time_{TimeZone::Fixed(TimeSpan::FromHours(2))};
  // Between them the two items have each optional both set and absent, and one date carries
  // milliseconds just before midnight, where lost precision or a shift would show.
  const SampleReply reply_{
      {{EntityKind::Young, std::nullopt, DateTime(2024, 3, 5, 10, 30, 0, 0, DateTimeKind::Utc),
        DateTime(2024, 3, 6, 0, 0, 0, 0, DateTimeKind::Utc)},
       {EntityKind::Reference, EntityKind::Standard,
        DateTime(2023, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc), std::nullopt}}};
};

TEST_F(JsonConverterSettingsTest, TheDefaultSerializerReadsWhatItWrites) {
  const auto serializer = JsonSerializer::Default();
  const std::string text = serializer->Serialize(reply_);
  EXPECT_NE(text.find(R"("kind":"Young")"), std::string::npos) << text;
  // A UTC date is written in local time with its offset: 10:30 becomes 12:30+02:00.
  EXPECT_NE(text.find(R"("taken":"2024-03-05T12:30:00.0000000+02:00")"), std::string::npos) << text;
  EXPECT_EQ(serializer->Deserialize<SampleReply>(text), reply_);
  // Server texts in another form and with names the app does not know.
  const auto read = serializer->Deserialize<SampleReply>(
      R"({"items":[{"kind":"young","maybeKind":"Calf","taken":"2024-03-05 12:30"}]})");
  ASSERT_EQ(read.Items.size(), 1u);
  // The unknown name "Calf" leaves the optional empty, and so does the absent "checked". The date
  // has no offset and is read as local time, so 12:30 is again 10:30 UTC.
  EXPECT_EQ(read.Items[0],
            (Sample{EntityKind::Young, std::nullopt, reply_.Items[0].Taken, std::nullopt}));
}

TEST_F(JsonConverterSettingsTest, AReplyKeptInAFileStoreComesBackUnchanged) {
  const platform::ios::tests::TempFolder folder;
  auto& loop = platform::async::MainLoop::Instance();
  {
    // This store is destroyed at the end of the block, so the value read below must come from the
    // file and not from memory.
    platform::cache::CacheStore store(
        "replies", std::make_unique<platform::cache::SqliteBackend>(folder.File("cache.db")));
    loop.RunUntil(store.Insert("reply", reply_));
  }
  platform::cache::CacheStore reopened(
      "replies", std::make_unique<platform::cache::SqliteBackend>(folder.File("cache.db")));
  EXPECT_EQ(loop.RunUntil(reopened.Get<SampleReply>("reply")), reply_);
}

}  // namespace
}  // namespace velkaro
