/*
 * Reads, writes and lists the members of a described struct by name, through the view that
 * MakeRecordProperties builds over a shared record. Each test gets a fresh Entity and a view of
 * it, so a write through the view shows in the record and a change to the record shows in the
 * view. Nested records come back as views of their own.
 */
#include "platform/json/RecordProperties.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Color.h"

namespace platform::json::test {

enum class Mood { Calm = 0, Busy = 1 };
BOOST_DESCRIBE_ENUM(Mood, Calm, Busy)

struct Event {
  std::string Key;
  std::optional<core::DateTime> EventTime;
};
BOOST_DESCRIBE_STRUCT(Event, (), (Key, EventTime))

struct Entity {
  int32_t Number = 0;
  std::optional<int64_t> SubjectId;
  Mood State = Mood::Calm;
  Event Main;
  std::optional<Event> Previous;
  std::shared_ptr<Event> Linked;
  core::Color Marker = core::Color::FromRgb(211, 211, 211);
  // Computed from Number at each call, so it can be read by name but has nothing to write to.
  std::string Label() const { return "#" + std::to_string(Number); }
};
BOOST_DESCRIBE_STRUCT(Entity, (), (Number, SubjectId, State, Main, Previous, Linked, Marker, Label))

class RecordPropertiesTest : public ::testing::Test {
 protected:
  // Must stay above view_: members are initialized in the order of their declaration, and the view
  // is made from this pointer.
  std::shared_ptr<Entity> entity_ = std::make_shared<Entity>();
  std::shared_ptr<core::INamedProperties> view_ = MakeRecordProperties(entity_);
};

TEST_F(RecordPropertiesTest, ListsMembersThenComputedOnesWithTheirTypes) {
  const auto properties = view_->Properties();
  // Seven data members and then Label; the assertion stops the test before index 7 is read from a
  // shorter list.
  ASSERT_EQ(properties.size(), 8u);
  EXPECT_EQ(properties[0].Name, "Number");
  EXPECT_EQ(properties[0].ValueType, typeid(int32_t));
  EXPECT_TRUE(properties[0].IsWritable);
  EXPECT_EQ(properties[7].Name, "Label");
  EXPECT_EQ(properties[7].ValueType, typeid(std::string));
  EXPECT_FALSE(properties[7].IsWritable);
  EXPECT_FALSE(view_->FindProperty("Missing"));
}

TEST_F(RecordPropertiesTest, ReadsAndWritesValuesByName) {
  view_->SetValue("Number", core::Value(42));
  // 2^60 needs more than 32 bits, so a narrowed write would show in the check below.
  view_->SetValue("SubjectId", core::Value(int64_t{1} << 60));
  view_->SetValue("State", core::Value(Mood::Busy));
  EXPECT_EQ(entity_->Number, 42);
  EXPECT_EQ(entity_->SubjectId, int64_t{1} << 60);
  EXPECT_EQ(view_->GetValue("Label").As<std::string>(), "#42");
  EXPECT_EQ(view_->GetValue("State").As<Mood>(), Mood::Busy);
  EXPECT_EQ(view_->GetValue("Marker").As<core::Color>(), core::Color::FromRgb(211, 211, 211));
  // An empty value clears an optional member, which then reads as absent.
  view_->SetValue("SubjectId", core::Value());
  EXPECT_FALSE(entity_->SubjectId);
  EXPECT_TRUE(view_->GetValue("SubjectId").IsAbsent());

  EXPECT_THROW(view_->GetValue("Missing"), core::KeyNotFoundError);
  EXPECT_THROW(view_->SetValue("Missing", core::Value(1)), core::KeyNotFoundError);
  // Label is a known name, so this fails for being read-only and not as a missing key.
  EXPECT_THROW(view_->SetValue("Label", core::Value("x")), core::InvalidOperationError);
  EXPECT_THROW(view_->SetValue("Number", core::Value("x")), core::InvalidCastError);
  // 2^40 is an integer but exceeds the int32_t range of Number, so the failure is one of range,
  // unlike the text above, which has the wrong type.
  EXPECT_THROW(view_->SetValue("Number", core::Value(int64_t{1} << 40)), core::OverflowError);
}

TEST_F(RecordPropertiesTest, StepsIntoRecordsHeldDirectlyOptionallyOrShared) {
  const auto main = view_->GetValue("Main").As<std::shared_ptr<core::INamedProperties>>();
  main->SetValue("Key", core::Value("changed in place"));
  EXPECT_EQ(entity_->Main.Key, "changed in place");

  EXPECT_TRUE(view_->GetValue("Previous").IsAbsent());
  EXPECT_TRUE(view_->GetValue("Linked").IsAbsent());
  // The view was made while both members were empty; it reads them at each call, so the new
  // records show without a new view.
  entity_->Previous = Event{"before", std::nullopt};
  entity_->Linked = std::make_shared<Event>(Event{"linked", core::DateTime(2024, 1, 1)});
  EXPECT_EQ(view_->GetValue("Previous")
                .As<std::shared_ptr<core::INamedProperties>>()
                ->GetValue("Key")
                .As<std::string>(),
            "before");
  const auto linked = view_->GetValue("Linked").As<std::shared_ptr<core::INamedProperties>>();
  EXPECT_EQ(linked->GetValue("EventTime").As<core::DateTime>(), core::DateTime(2024, 1, 1));
  // A plain struct has nothing to report changes with, so the connection handed back is not
  // connected.
  EXPECT_FALSE(view_->ObserveChanges("Number", [](std::string_view) {}).IsConnected());
}

}  // namespace platform::json::test
