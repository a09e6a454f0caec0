/*
 * Checks that the records keep their content through JSON. Two typed tests run for each type in
 * Records: one sends a filled sample through the serializer and back, the other reads an empty
 * object. They rely on Sample and SameRecord, which walk a record's described members, so a new
 * member is covered without a change here. The plain tests at the end pin member names, their
 * order and the members left out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include "RecordSamples.h"
#include "platform/json/JsonSerializer.h"

#include "platform/json/JsonError.h"
#include "server/records/ActionEntriesReply.h"
#include "server/records/ChartReplyA.h"
#include "server/records/ChartReplyB.h"
#include "server/records/ChartReplyD.h"
#include "server/records/ChartReplyF.h"
#include "server/records/ChildValueRecord.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord07.h"
#include "server/records/DataRecord08.h"
#include "server/records/DataRecord14.h"
#include "server/records/DataRecord17.h"
#include "server/records/DataRecord24.h"
#include "server/records/DataRecord27.h"
#include "server/records/DataRecord36.h"
#include "server/records/DataRecord40.h"
#include "server/records/DataRecord41.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/DistributionRecord.h"
#include "server/records/EntriesReply.h"
#include "server/records/ErrorReplyRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/EventsReply.h"
#include "server/records/FlattenedRow.h"
#include "server/records/KeyedDateRecord.h"
#include "server/records/KeyedIntRecordA.h"
#include "server/records/KeyedIntRecordB.h"
#include "server/records/KeyedIntRecordC.h"
#include "server/records/KeyedIntRecordD.h"
#include "server/records/KeyedIntRecordE.h"
#include "server/records/KeyedIntRecordF.h"
#include "server/records/KeyedIntRecordG.h"
#include "server/records/KeyedIntRecordH.h"
#include "server/records/KeyedIntRecordI.h"
#include "server/records/KeyedLongRecordA.h"
#include "server/records/KeyedLongRecordB.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/MeasurementRecordA.h"
#include "server/records/MeasurementRecordB.h"
#include "server/records/PageEnvelope.h"
#include "server/records/PageEnvelope4.h"
#include "server/records/ParentValueList.h"
#include "server/records/RecentSeriesReply.h"
#include "server/records/RightsSet.h"
#include "server/records/StatusEntryRecord.h"
#include "server/records/StringSetRecord.h"
#include "server/records/TextKeyList.h"
#include "server/records/TextMappedRecord.h"
#include "server/records/TimePoint.h"
#include "server/records/TokenReply.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro {
namespace {

// The fixture holds nothing and exists to carry the type parameter. A record type is covered by
// both tests once it is in the Records list, and it needs described members for Sample and
// SameRecord to work on it.
template <class T>
class RecordJsonTest : public ::testing::Test {};

using Records = ::testing::Types<
    DistributionRecord, KeyedIntRecordA, StatusEntryRecord, KeyedIntRecordB, CounterRecord,
    DataRecord07, DataRecord08, KeyedLongRecordA, KeyedDateRecord, KeyedIntRecordC,
    KeyedLongRecordB, DataRecord14, KeyedIntRecordD, DataRecord17, StringSetRecord, KeyedIntRecordE,
    KeyedIntRecordF, DataRecord24, DataRecord27, FlattenedRow, ChildValueRecord, TokenReply,
    KeyedIntRecordG, DataRecord36, KeyedIntRecordH, MeasurementRecordA, DataRecord40, DataRecord41,
    MeasurementRecordB, DataRecord43, KeyedIntRecordI, TextKeyItem, TextKeyList,
    PageEnvelope<MainEntityRecord>, PageEnvelope<EventRecord>, PageEnvelope4<DataRecord07>,
    MainEntityRecord, EventRecord, TextMappedRecord, DetailRecord, RightsSet, TimePoint,
    WorkspaceInfo, ErrorReplyRecord, ActionEntriesReply, ChartReplyA, ChartReplyB, ChartReplyD,
    ChartReplyF, RecentSeriesReply, EntriesReply, EventsReply, ParentValueRecord, ParentValueList>;
TYPED_TEST_SUITE(RecordJsonTest, Records);

TYPED_TEST(RecordJsonTest, EveryMemberSurvivesARoundTrip) {
  const platform::json::JsonSerializer serializer;
  // Sample starts from the same seed on each call, so a failure gives the same JSON when run
  // again.
  const TypeParam sample = testing::Sample<TypeParam>();
  const std::string json = serializer.Serialize(sample);
  const auto back = serializer.Deserialize<TypeParam>(json);
  // Members left out of JSON on purpose are skipped by SameRecord. Column-only members are
  // compared, but Sample leaves them at their defaults, so the record read back is expected to
  // hold the defaults too.
  EXPECT_TRUE(testing::SameRecord(sample, back)) << json;
  // And the sample differs from a new record, so the comparison means something.
  EXPECT_FALSE(testing::SameRecord(sample, TypeParam{})) << json;
}

// Except the lists a reply is nothing without, which must be there.
TYPED_TEST(RecordJsonTest, MissingMembersKeepANewRecordsValues) {
  const platform::json::JsonSerializer serializer;
  // The serializer's own member list tells which outcome to expect, so marking a member as
  // required moves its record to the other branch without an edit here.
  const auto& members = platform::json::RecordInfo::Of<TypeParam>().Members();
  if (std::any_of(members.begin(), members.end(),
                  [](const auto& member) { return member.Options.Required; })) {
    // One required member is enough for an empty object to be refused.
    EXPECT_THROW(serializer.Deserialize<TypeParam>("{}"), platform::json::JsonError);
  } else {
    // A member missing from the JSON must keep the value the constructor gave it, which need not
    // be zero or empty: a new DataRecord43, for one, has Flag set.
    EXPECT_TRUE(testing::SameRecord(serializer.Deserialize<TypeParam>("{}"), TypeParam{}));
  }
}

TEST(RecordJsonNamesTest, TokenReplyReadsTheTokenProtocolsNamesAndKeepsTheRest) {
  const platform::json::JsonSerializer serializer;
  const auto reply = serializer.Deserialize<TokenReply>(
      R"({"access_token":"abc","scope":"all","expires_in":3600,"token_type":"bearer"})");
  EXPECT_EQ(reply.AccessToken, "abc");
  EXPECT_EQ(reply.ExpiresIn, 3600);
  // The JSON name need not resemble the member's: token_type is read into Ref2.
  EXPECT_EQ(reply.Ref2, "bearer");
  // Output follows the record's order and not the input's, so scope moves from second place to
  // last.
  EXPECT_EQ(serializer.Serialize(reply),
            R"({"access_token":"abc","expires_in":3600,"token_type":"bearer","scope":"all"})");
}

TEST(RecordJsonNamesTest, TheDeviceNumberOfACounterStaysOutOfJson) {
  CounterRecord counter;
  // 12 differs from the default 0 written for number1, so finding it in the JSON would mean that
  // Id got out, under whatever name.
  counter.Id = 12;
  const std::string json = platform::json::JsonSerializer().Serialize(counter);
  EXPECT_EQ(json.find("\"id\""), std::string::npos) << json;
  EXPECT_EQ(json.find("12"), std::string::npos) << json;
  // The remaining members must still be written, so an empty object would not pass.
  EXPECT_TRUE(json.starts_with(R"({"number1":0,)")) << json;
}

TEST(RecordJsonNamesTest, JoinedLinksAndColoursStayOutOfJson) {
  MainEntityRecord record;
  // The link is set, so ref8 cannot be missing merely because it was null.
  record.Ref8 = std::make_shared<DetailRecord>();
  const std::string json = platform::json::JsonSerializer().Serialize(record);
  EXPECT_EQ(json.find("ref8"), std::string::npos);
  EXPECT_EQ(json.find("markerColor"), std::string::npos);
  // Guards against passing on JSON that has no members at all.
  EXPECT_NE(json.find("\"number1\""), std::string::npos);
}

}  // namespace
}  // namespace velkaro
