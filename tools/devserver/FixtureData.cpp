/*
 * Builds the collections the server serves from a seeded random source, and later changes some of
 * them in place. Generate checks the sizes first, then makes the rights and subjects, and then for
 * each entity the entity itself, its event if it has a key, and its detail. These draw from one
 * random sequence, so adding, removing or reordering a draw changes the data that follows for the
 * same seed. Advance then walks the entities in a circle and keeps each changed entity and its
 * event in step.
 */
#include "tools/devserver/FixtureData.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <string_view>

#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "tools/devserver/FixtureRandom.h"
#include "tools/devserver/SiteHistory.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro::devserver {
namespace {

using platform::core::DateTime;
using platform::core::TimeSpan;

// MakeEntity draws an index below a literal 12, so a change to the number of names must be made
// there too.
constexpr std::array<std::string_view, 12> kNames = {"Amber", "Birch",   "Cedar",   "Dawn",
                                                     "Ember", "Fern",    "Gale",    "Heath",
                                                     "Iris",  "Juniper", "Kestrel", "Linden"};

// Five of them as the mapping writes them, three in other cases: keys match after folding.
constexpr std::array<std::string_view, 12> kSubjectKeys = {
    "unassigned", "assigned", "Removed",    "group1",     "GROUP2",     "group3",
    "group4",     "Level5",   "North barn", "South barn", "East field", "West field"};

struct Parameter {
  ParameterId Id;
  double Value;
};

// Every parameter with the default its callers pass.
constexpr std::array<Parameter, 22> kParameters = {
    {{ParameterId::DayCountLimit, 21},     {ParameterId::DateAgeLimit, 14},
     {ParameterId::DayCountRangeLow, 40},  {ParameterId::DayCountRangeHigh, 200},
     {ParameterId::ElapsedDaysLimit, 266}, {ParameterId::Flag6020, 0},
     {ParameterId::Value6021, 14},         {ParameterId::Value6022, 14},
     {ParameterId::Value6023, -1},         {ParameterId::Value6024, -1},
     {ParameterId::Value6025, -1},         {ParameterId::Value6026, -1},
     {ParameterId::Value6027, -1},         {ParameterId::Value6028, -1},
     {ParameterId::Flag6029, 0},           {ParameterId::Flag6030, 0},
     {ParameterId::Value6500, -1},         {ParameterId::Flag6501, 0},
     {ParameterId::Value6502, 0},          {ParameterId::TrendOffset, 80},
     {ParameterId::TrendScale, -60},       {ParameterId::Value7000, 2}}};

// The parameter groups by member name, each with its members by name; rows beyond the app's
// parameters are extra children of the first group, which the app never asks for.
ParentValueList ParameterGroups(std::optional<int32_t> rows) {
  // CheckSizes has already refused fewer rows than there are parameters; without that the unsigned
  // subtraction would wrap to a huge count. With 30 rows and 22 parameters, 8 extras follow,
  // Extra00001 to Extra00008.
  const auto extra = rows ? static_cast<size_t>(*rows) - kParameters.size() : 0;
  ParentValueList groups;
  for (const ParameterGroup group : {ParameterGroup::Standard, ParameterGroup::Extended}) {
    ParentValueRecord parent{platform::core::EnumName(group), {}};
    for (const auto& [id, value] : kParameters) {
      const bool extended = id == ParameterId::Value6500;
      // True when the parameter and the group are both extended or both not, so Value6500 alone
      // goes to Extended and the other 21 to Standard.
      if (extended == (group == ParameterGroup::Extended)) {
        parent.Children.push_back(ChildValueRecord{platform::core::EnumName(id), value});
      }
    }
    if (group == ParameterGroup::Standard) {
      for (size_t i = 1; i <= extra; ++i) {
        parent.Children.push_back(
            ChildValueRecord{fmt::format("Extra{:05}", i), static_cast<double>(i)});
      }
    }
    groups.Items.push_back(std::move(parent));
  }
  return groups;
}

// Past the fixed keys the number counts from one, so index 12 gives "subject13".
std::string SubjectKey(size_t index) {
  return index < kSubjectKeys.size() ? std::string(kSubjectKeys[index])
                                     : fmt::format("subject{}", index + 1);
}

// Runs before anything is generated, because the code after it relies on these limits: Generate
// divides by the number of subjects, hence at least one, and ParameterGroups subtracts the
// parameter count from the rows.
void CheckSizes(const DevServerOptions& options) {
  // An unset size is never below the least; it stands for a default chosen later.
  const auto below = [](std::optional<int32_t> size, int64_t least) {
    return size && *size < least;
  };
  if (options.Records < 0 || below(options.Events, 0) || below(options.Details, 0) ||
      below(options.Subjects, 1)) {
    throw platform::core::ArgumentError("A collection size is below its least.");
  }
  // An unset size counts as 0 here and passes, since its default follows the entities. With 500
  // records, 501 events are refused.
  if (options.Events.value_or(0) > options.Records ||
      options.Details.value_or(0) > options.Records) {
    throw platform::core::ArgumentError("Events and details belong to entities: no more of them.");
  }
  if (below(options.ParameterRows, static_cast<int64_t>(kParameters.size()))) {
    throw platform::core::ArgumentError(
        fmt::format("The app reads {} parameters: no fewer rows.", kParameters.size()));
  }
}

// The draw is in ticks, so the time of day varies as well as the date, and the result is not later
// than the reference.
DateTime Before(DateTime reference, FixtureRandom& random, TimeSpan range) {
  return reference.AddTicks(-random.Below(range.Ticks()));
}

std::optional<DateTime> MaybeBefore(DateTime reference, FixtureRandom& random, TimeSpan range) {
  // An absent date takes one draw from the sequence and a present one takes two, so changing the
  // chance also shifts the values made afterwards.
  if (!random.Chance(60)) return std::nullopt;
  return Before(reference, random, range);
}

// Draws a position in the member list and then takes that member's number, so gaps between the
// numbers do no harm. The first skip members are left out: with four members and a skip of 1,
// positions 1 to 3 can come up. The skip must be less than the member count.
template <class E>
E AnyOf(FixtureRandom& random, size_t skip = 0) {
  const auto& members = platform::core::EnumInfo::Of<E>().Members();
  return static_cast<E>(
      members[skip + static_cast<size_t>(random.Below(static_cast<int64_t>(members.size() - skip)))]
          .Number);
}

RightsSet RightsOf(const std::optional<std::vector<std::string>>& names) {
  // Both lists start present but empty, so they can be appended to below. An empty list of names
  // therefore gives no rights at all, unlike no list, which gives them all.
  RightsSet rights{std::vector<std::string>{}, std::vector<std::string>{}};
  if (!names) {
    for (const auto& member : platform::core::EnumInfo::Of<RightId>().Members()) {
      rights.RightNames->push_back(member.Name);
    }
    for (const auto& member : platform::core::EnumInfo::Of<FeatureId>().Members()) {
      rights.FeatureNames->push_back(member.Name);
    }
    return rights;
  }
  for (const std::string& name : *names) {
    // Rights are searched before features, so a name found in both would count as a right only.
    if (platform::core::EnumInfo::Of<RightId>().FindName(name, false) != nullptr) {
      rights.RightNames->push_back(name);
    } else if (platform::core::EnumInfo::Of<FeatureId>().FindName(name, false) != nullptr) {
      rights.FeatureNames->push_back(name);
    } else {
      throw platform::core::ArgumentError("No right or feature is called " + name + ".");
    }
  }
  return rights;
}

// hasEvent: whether the entity has an event key; none leaves it to chance.
MainEntityRecord MakeEntity(int32_t number, DateTime reference, FixtureRandom& random,
                            int64_t subject, std::optional<bool> hasEvent) {
  const TimeSpan year = TimeSpan::FromDays(365);
  MainEntityRecord entity;
  entity.Number1 = number;
  // The number keeps the text unique although the names repeat, as in "Amber 0007" for number 7.
  entity.Ref1 = fmt::format("{} {:04}", kNames[static_cast<size_t>(random.Below(12))], number);
  if (random.Chance(90)) entity.OptionalNumber1 = number * 10;
  entity.Ref2 = fmt::format("Pen {}", 1 + random.Below(40));
  // Registered with the site, so inside its history like every other date.
  const int64_t historyDays = (reference - SiteHistory(reference).Start()).Days();
  // Whole days back from the reference, from 0 up to one less than the length of the history, so
  // the date stays after the day the history starts.
  entity.Date1 = reference.AddDays(-static_cast<double>(random.Below(historyDays)));
  entity.Category = std::string(1, static_cast<char>('A' + random.Below(3)));
  entity.Date2 = MaybeBefore(reference, random, year);
  entity.Date3 = MaybeBefore(reference, random, year);
  entity.Date4 = MaybeBefore(reference, random, year);
  entity.Date5 = MaybeBefore(reference, random, year);
  entity.Variant = random.Chance(20) ? "X" : "Y";
  // New entities have State 1 or 0; State 2 comes only from Advance.
  entity.State = random.Chance(90) ? 1 : 0;
  entity.Ref3 = fmt::format("Line {}", random.Below(8));
  if (random.Chance(50)) entity.OptionalNumber2 = static_cast<int32_t>(random.Below(300));
  // The skip of 1 keeps the first member of the enum out of the data.
  entity.Kind = AnyOf<EntityKind>(random, 1);
  entity.Date6 = MaybeBefore(reference, random, year);
  entity.Date7 = MaybeBefore(reference, random, year);
  entity.Date8 = MaybeBefore(reference, random, year);
  entity.Date9 = MaybeBefore(reference, random, year);
  entity.Date10 = MaybeBefore(reference, random, year);
  entity.Date11 = MaybeBefore(reference, random, year);
  // Drawn even when hasEvent decides the matter, so the remaining fields of this entity come out
  // the same either way.
  const bool keyed = random.Chance(50);
  // The key comes from the entity number, so it is unique, such as EV-000042, and Advance can find
  // the event by it.
  if (hasEvent.value_or(keyed)) entity.Ref4 = fmt::format("EV-{:06}", number);
  // Always set, unlike the optional dates above, because MakeEvent copies it and Advance moves it
  // forward.
  entity.Date12 = Before(reference, random, TimeSpan::FromDays(30));
  if (random.Chance(30)) entity.Ref5 = fmt::format("Note {}", random.Below(100));
  entity.SubjectId = subject;
  return entity;
}

// The entity must have its Ref4, which becomes the event's key and which Advance later reads
// without a test.
EventRecord MakeEvent(const MainEntityRecord& entity, DateTime reference, FixtureRandom& random) {
  EventRecord event;
  event.Ref1 = entity.Ref4;
  event.Kind = AnyOf<EventKind>(random, 1);
  event.Date1 = Before(reference, random, TimeSpan::FromHours(48));
  event.Ref3 = std::to_string(entity.Number1);
  event.Text1 = "Event of " + *entity.Ref1;
  event.Number1 = 1;
  // Copied, not drawn, so the event and its entity carry the same change time from the start.
  event.Date2 = entity.Date12;
  return event;
}

DetailRecord MakeDetail(int32_t number, DateTime reference, FixtureRandom& random) {
  DetailRecord detail;
  detail.Number1 = number;
  detail.Optional1 = Before(reference, random, TimeSpan::FromDays(10));
  detail.Optional2 = MaybeBefore(reference, random, TimeSpan::FromDays(10));
  detail.OptionalNumber1 = static_cast<int32_t>(random.Below(5));
  detail.OptionalValue1 = 36.0 + static_cast<double>(random.Below(20)) / 10.0;
  // Built on the first value so that it is never the lower one: draws of 12 and 2 give 37.2 and
  // 37.4. The first value runs from 36.0 to 37.9.
  detail.OptionalValue2 = *detail.OptionalValue1 + static_cast<double>(random.Below(3)) / 10.0;
  detail.KindA = static_cast<int32_t>(1 + random.Below(3));
  detail.Optional3 = MaybeBefore(reference, random, TimeSpan::FromDays(30));
  if (random.Chance(50)) detail.OptionalNumber2 = static_cast<int32_t>(random.Below(10));
  detail.KindB = AnyOf<DetailKind>(random);
  detail.FlagA = random.Chance(50);
  detail.FlagB = random.Chance(30);
  detail.FlagC = random.Chance(30);
  if (random.Chance(20)) detail.OptionalNumber3 = static_cast<int32_t>(random.Below(100));
  if (random.Chance(25)) detail.Ref1 = "Checked";
  return detail;
}

}  // namespace

FixtureData FixtureData::Generate(const DevServerOptions& options, DateTime reference) {
  CheckSizes(options);
  FixtureRandom random(options.Seed);
  FixtureData data;
  data.Rights = RightsOf(options.Rights);
  const auto subjects = static_cast<size_t>(options.Subjects.value_or(kSubjectKeys.size()));
  for (size_t i = 0; i < subjects; ++i) {
    // Both lists get the same id and key at the same position, with ids counting up from 1001, so
    // a subject id on an entity can be found in either.
    const int64_t id = 1001 + static_cast<int64_t>(i);
    data.SubjectLabels.push_back(TextMappedRecord{id, SubjectKey(i), true});
    data.Subjects.push_back(DataRecord43{id, SubjectKey(i), true});
  }
  const int32_t entities = options.Records;
  data.Entities.reserve(static_cast<size_t>(entities));
  data.Details.reserve(static_cast<size_t>(options.Details.value_or(entities)));
  for (int32_t number = 1; number <= entities; ++number) {
    // Subjects are dealt out in turn: with twelve of them, entity 12 gets id 1012 and entity 13 is
    // back at 1001.
    const int64_t subject =
        data.Subjects[static_cast<size_t>(number - 1) % data.Subjects.size()].Number64;
    std::optional<bool> hasEvent;
    // With a count of 3, entities 1 to 3 get an event key and the later ones none. Without a count
    // the value stays unset and MakeEntity decides by chance.
    if (options.Events) hasEvent = number <= *options.Events;
    data.Entities.push_back(MakeEntity(number, reference, random, subject, hasEvent));
    if (data.Entities.back().Ref4) {
      data.Events.push_back(MakeEvent(data.Entities.back(), reference, random));
    }
    // Made for each entity, even when it is then left out, so that a smaller detail count does not
    // shift the random sequence and change the entities after it.
    DetailRecord detail = MakeDetail(number, reference, random);
    if (number <= options.Details.value_or(entities)) data.Details.push_back(std::move(detail));
  }
  data.Parameters = ParameterGroups(options.ParameterRows);
  data.Workspaces = {{"workspace-north", "north", "North site"},
                     {"workspace-south", "south", "South site"},
                     {"workspace-lab", "lab", "Laboratory"}};
  return data;
}

void FixtureData::Advance(int32_t count, DateTime now) {
  // Without entities there is nothing to index, and the remainder below would divide by zero.
  if (Entities.empty()) return;
  // The pointers lead into Events, which is not resized in this method, so they hold until it
  // returns. The map spares a search through the events for each changed entity.
  std::map<std::string, EventRecord*> events;
  for (EventRecord& event : Events) events.emplace(*event.Ref1, &event);
  for (int32_t i = 0; i < count; ++i) {
    MainEntityRecord& entity = Entities[nextAdvance_];
    // The position outlives the call, so the next one carries on where this one ended. A count
    // above the number of entities goes round and changes some of them again.
    nextAdvance_ = (nextAdvance_ + 1) % Entities.size();
    // Counted across calls: after two calls with a count of 3, the fifth change was the second one
    // of the second call.
    const bool fifth = ++advanced_ % 5 == 0;
    entity.Date12 = now;
    if (fifth) entity.State = 2;
    // An entity without an event key has been changed by now; only the event part is skipped.
    if (!entity.Ref4) continue;
    if (const auto found = events.find(*entity.Ref4); found != events.end()) {
      // The same time as the entity's Date12, so the pair stays equal as MakeEvent left it.
      found->second->Date2 = now;
      if (fifth) found->second->Number1 = 2;
    }
  }
}

}  // namespace velkaro::devserver
