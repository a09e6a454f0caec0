#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/json/RecordOptions.h"
#include "server/records/EventKind.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// An event of the server's data, linked to its entity, with a status derived from the age of
// Date1. Its members are plain: setting one announces nothing.
class EventRecord {
 public:
  static constexpr std::string_view StatusA = "alert";
  static constexpr std::string_view StatusB = "stale";
  static constexpr std::string_view StatusC = "missing";
  static constexpr std::string_view StatusD = "current";
  static constexpr std::string_view RelatedSeparator = " - ";

  std::optional<std::string> Ref1{};
  EventKind Kind{};
  std::optional<std::string> Ref2{};
  std::optional<platform::core::DateTime> Date1{};
  std::optional<std::string> Ref3{};
  std::optional<std::string> Text1{};
  int32_t Number1{};
  std::optional<platform::core::DateTime> Date2{};
  // Links set by the record joins: the entity, which owns its current event and so is held
  // weakly here, and the parent event.
  std::weak_ptr<const MainEntityRecord> Entity{};
  std::shared_ptr<const EventRecord> Related{};
  std::optional<std::string> Status{};

  // Created empty on the first read; the same list afterwards. Copies of a record share it.
  std::vector<std::shared_ptr<EventRecord>>& Entries() const;
  std::string KindName() const;
  std::string DisplayText() const;
  // The parent's number, then its Text1, or its Ref1 when Text1 is empty; empty without a parent.
  std::string RelatedText() const;
  std::string KindText() const;
  bool IsStatusAOrB() const { return Status == StatusA || Status == StatusB; }

  // Sets Status from Kind and the hours since Date1: an entity event counts as missing after
  // a day, any other event as stale after an hour.
  void RefreshStatus();

 private:
  mutable std::shared_ptr<std::vector<std::shared_ptr<EventRecord>>> entries_;
};

// The computed members are listed for bindings; JSON and SQL map the data members alone.
BOOST_DESCRIBE_STRUCT(EventRecord, (),
                      (Ref1, Kind, Ref2, Date1, Ref3, Text1, Number1, Date2, Entity, Related,
                       Status, KindName, DisplayText, RelatedText, KindText))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<EventRecord>) {
  return {.Members = {{"Ref1", {.PrimaryKey = true}},
                      {"Entity", {.Ignored = true}},
                      {"Related", {.Ignored = true}}}};
}

}  // namespace velkaro
