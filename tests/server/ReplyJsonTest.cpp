/*
 * Compares the JSON of each listed reply and body kind with a text kept in a file, in both
 * directions. Kind pairs a name with functions that write a filled sample and read it back, and
 * the test looks up the pinned text by that name. A kind added to the table therefore needs a line
 * in the file under exactly the same name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/core/TimeZone.h"
#include "platform/json/JsonSerializer.h"
#include "server/IServerApi.h"
#include "server/ServerJsonSettings.h"
#include "server/records/ErrorReplyRecord.h"
#include "server/records/TokenReply.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/server/records/RecordSamples.h"

namespace velkaro {
namespace {

// The JSON text of every reply and body kind is pinned in a file, so a mapping change shows here
// and cannot move the clients and the development server apart unnoticed.
std::map<std::string, std::string> PinnedTexts() {
  std::map<std::string, std::string> pinned;
  std::ifstream file(VELKARO_PINNED_REPLIES);
  for (std::string line; std::getline(file, line);) {
    // A line is the name, a tab and the text, split at the first tab. A file that cannot be opened
    // gives an empty map, and a repeated name keeps its first text; both show up in the count the
    // test compares.
    const size_t tab = line.find('\t');
    pinned.emplace(line.substr(0, tab), line.substr(tab + 1));
  }
  return pinned;
}

// The functions hide the record type, so kinds of different types fit in one vector.
struct ReplyKind {
  std::string Name;
  // Writes the kind's sample; checks that the text reads back as the sample.
  std::function<std::string(const platform::json::JsonSerializer&)> Write;
  std::function<bool(const platform::json::JsonSerializer&, const std::string&)> ReadsBack;
};

template <class T>
ReplyKind Kind(std::string name) {
  // Builds the sample anew from seed 0 at each call. Writing and comparing thus use equal values,
  // and a kind's text does not depend on its place in the table.
  const auto sample = [] {
    T value{};
    int seed = 0;
    testing::Fill(value, seed);
    return value;
  };
  return {std::move(name), [sample](const auto& json) { return json.Serialize(sample()); },
          [sample](const auto& json, const std::string& text) {
            return testing::Same(json.template Deserialize<T>(text), sample());
          }};
}

TEST(ReplyJsonTest, EveryReplyAndBodyKindKeepsItsPinnedText) {
  // A fixed zone keeps the machine's own time zone out of the written dates.
  const platform::core::testing::ZoneOverride zone(platform::core::TimeZone::Utc());
  const platform::json::JsonSerializer json(ServerJsonSettings());
  const auto pinned = PinnedTexts();
  const std::vector<ReplyKind> kinds = {
      Kind<ActionEntriesReply>("ActionEntriesReply"),
      Kind<PageEnvelope<MainEntityRecord>>("PageEnvelope<MainEntityRecord>"),
      Kind<PageEnvelope<DataRecord14>>("PageEnvelope<DataRecord14>"),
      Kind<std::vector<TextMappedRecord>>("TextMappedRecord list"),
      Kind<PageEnvelope4<DetailRecord>>("PageEnvelope4<DetailRecord>"),
      Kind<std::vector<KeyedIntRecordA>>("KeyedIntRecordA list"),
      Kind<PageEnvelope<EventRecord>>("PageEnvelope<EventRecord>"),
      Kind<ChartReplyF>("ChartReplyF"),
      Kind<RecentSeriesReply>("RecentSeriesReply"),
      Kind<KeyedIntRecordB>("KeyedIntRecordB"),
      Kind<ChartReplyB>("ChartReplyB"),
      Kind<CoreRecord>("CoreRecord"),
      Kind<ChartReplyD>("ChartReplyD"),
      Kind<EntriesReply>("EntriesReply"),
      Kind<EventsReply>("EventsReply"),
      Kind<ChartReplyA>("ChartReplyA"),
      Kind<std::vector<DataRecord43>>("DataRecord43 list"),
      Kind<ParentValueList>("ParentValueList"),
      Kind<RightsSet>("RightsSet"),
      Kind<std::vector<DataRecord07>>("DataRecord07 list"),
      Kind<std::vector<CounterRecord>>("CounterRecord list"),
      Kind<std::vector<DataRecord08>>("DataRecord08 list"),
      Kind<TextKeyList>("TextKeyList"),
      Kind<StringSetRecord>("StringSetRecord"),
      Kind<PageEnvelope<KeyedIntRecordD>>("PageEnvelope<KeyedIntRecordD>"),
      Kind<TokenReply>("TokenReply"),
      Kind<ErrorReplyRecord>("ErrorReplyRecord"),
  };
  // Finds pinned lines that no kind in the table uses; the lookup in the loop finds kinds without
  // a line.
  EXPECT_EQ(pinned.size(), kinds.size());
  for (const ReplyKind& kind : kinds) {
    const auto found = pinned.find(kind.Name);
    // Has to end the test, because the next line dereferences the iterator.
    ASSERT_NE(found, pinned.end()) << kind.Name;
    EXPECT_EQ(kind.Write(json), found->second) << kind.Name;
    // Reads the pinned text and not the one just written, so reading is checked against the file
    // even when writing has changed.
    EXPECT_TRUE(kind.ReadsBack(json, found->second)) << kind.Name;
  }
}

}  // namespace
}  // namespace velkaro
