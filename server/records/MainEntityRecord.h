#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/json/RecordOptions.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EntityKind.h"

namespace velkaro {

class EventRecord;

// One entity as the server describes it, with the day counts and texts derived from its dates.
// Its members are plain: setting one announces nothing. "Now" and "today" come from the current
// clock and the local time zone at every read; day counts against today go by the local calendar,
// spans up to now by elapsed time.
struct MainEntityRecord {
  static constexpr std::string_view CategoryA = "A";
  static constexpr std::string_view CategoryB = "B";
  static constexpr std::string_view CategoryC = "C";
  // The variant that VariantLabel marks.
  static constexpr std::string_view MarkedVariant = "X";

  int32_t Number1{};
  std::optional<std::string> Ref1{};
  std::optional<int32_t> OptionalNumber1{};
  std::optional<std::string> Ref2{};
  std::optional<platform::core::DateTime> Date1{};
  std::optional<std::string> Category{};
  std::optional<platform::core::DateTime> Date2{};
  std::optional<platform::core::DateTime> Date3{};
  std::optional<platform::core::DateTime> Date4{};
  std::optional<platform::core::DateTime> Date5{};
  std::optional<std::string> Variant{};
  int32_t State{};
  std::optional<std::string> Ref3{};
  std::optional<int32_t> OptionalNumber2{};
  EntityKind Kind{};
  std::optional<platform::core::DateTime> Date6{};
  std::optional<platform::core::DateTime> Date7{};
  std::optional<platform::core::DateTime> Date8{};
  std::optional<platform::core::DateTime> Date9{};
  std::optional<platform::core::DateTime> Date10{};
  std::optional<platform::core::DateTime> Date11{};
  std::optional<std::string> Ref4{};
  std::optional<platform::core::DateTime> Date12{};
  std::optional<std::string> Ref5{};
  // Links set by the record joins.
  std::shared_ptr<const DataRecord43> Ref6{};
  std::shared_ptr<const EventRecord> Ref7{};
  std::optional<std::string> Text1 = "-";
  std::optional<std::string> Text2 = "";
  platform::core::Color MarkerColor = platform::core::Color::FromRgb(211, 211, 211);
  std::shared_ptr<const DetailRecord> Ref8{};

  // Whole days from Date10 to today's midnight, for category A only.
  std::optional<int32_t> DaysSinceDate10() const;
  std::string VariantLabel() const;
  std::string StateLabel() const;
  bool IsCategoryA() const { return Category == CategoryA; }
  bool IsCategoryB() const { return Category == CategoryB; }
  bool IsCategoryC() const { return Category == CategoryC; }
  // Years and months since Date1; none without Date1 or while Date1 is still to come.
  std::optional<std::string> AgeText() const;
  // The whole days since Date6 as the elapsed-days text; empty without Date6.
  std::string DaysSinceText() const;
  std::string SummaryText() const;
};

BOOST_DESCRIBE_STRUCT(MainEntityRecord, (),
                      (Number1, Ref1, OptionalNumber1, Ref2, Date1, Category, Date2, Date3, Date4,
                       Date5, Variant, State, Ref3, OptionalNumber2, Kind, Date6, Date7, Date8,
                       Date9, Date10, Date11, Ref4, Date12, Ref5, Ref6, Ref7, Text1, Text2,
                       MarkerColor, Ref8))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<MainEntityRecord>) {
  return {.Members = {{"Number1", {.PrimaryKey = true}},
                      {"Ref6", {.Ignored = true}},
                      {"Ref7", {.Ignored = true}},
                      {"MarkerColor", {.Ignored = true}},
                      {"Ref8", {.Ignored = true}}}};
}

}  // namespace velkaro

// The joined event record links back to this one; both are complete wherever either is used.
#include "server/records/EventRecord.h"
