/*
 * Builds matching events, entities and details in memory, then writes them to the temporary local
 * database in one transaction. Every value but the current time and the caller's order number
 * derives from the index, so equal calls give the same pattern of rows. Row numbers start at 1,
 * and the text "E" plus that number ties an entity to its event.
 */
#include "bench/support/EntityTables.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/ILogSink.h"
#include "platform/locator/LogManager.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"
#include "tests/support/LocalTables.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::bench {

namespace {

using platform::core::DateTime;
using platform::core::TimeSpan;

class Silent final : public platform::locator::ILogSink {
 public:
  void Write(const platform::locator::LogRecord&) override {}
};

// Cycled by index: index 7 takes element 2, Raised.
constexpr DetailKind SecondKinds[] = {DetailKind::None, DetailKind::Watch, DetailKind::Raised,
                                      DetailKind::Alarm, DetailKind::Critical};

}  // namespace

void FillEntityTables(int32_t entities, const std::function<int32_t(int32_t)>& orderNumber) {
  platform::locator::LogManager::Instance()->SetSink(std::make_shared<Silent>());
  testing::TemporaryLocalDatabase::EnsureOpen();
  auto& db = LocalDatabase::Connection();
  testing::LocalTables::Empty(db);
  // One time for the whole run, so that dates differ by their index offsets alone.
  const DateTime now = DateTime::UtcNow();
  std::vector<MainEntityRecord> entityRows;
  std::vector<DetailRecord> details;
  std::vector<EventRecord> events;
  for (int32_t index = 0; index < entities; ++index) {
    const int32_t number = index + 1;
    EventRecord event;
    event.Ref1 = "E" + std::to_string(number);
    // Odd indexes name the event just before them: index 3 makes "E4" with "E3" in Ref2. Even ones
    // leave Ref2 as it is by default.
    if (index % 2 == 1) event.Ref2 = "E" + std::to_string(number - 1);
    // Gives the kinds 1 to 4 in turn; index 5 gets 2.
    event.Kind = static_cast<EventKind>(index % 4 + 1);
    event.Date1 = now - TimeSpan::FromHours(index % 72);
    events.push_back(std::move(event));

    MainEntityRecord entity;
    entity.Number1 = number;
    entity.OptionalNumber1 = orderNumber(index);
    entity.Ref2 = "Entity " + std::to_string(number);
    entity.Ref4 = "E" + std::to_string(number);
    // The different periods keep the date columns from repeating together: index 100 lies 100 days
    // back in Date1, 20 in Date3 and 40 in Date6.
    entity.Date1 = now - TimeSpan::FromDays(index % 900);
    entity.Date3 = now - TimeSpan::FromDays(index % 40);
    entity.Date6 = now - TimeSpan::FromDays(index % 60);
    entity.Date8 = now - TimeSpan::FromDays(index % 300);
    entity.Date10 = now - TimeSpan::FromDays(index % 250);
    entityRows.push_back(std::move(entity));

    DetailRecord detail;
    detail.Number1 = number;
    detail.KindA = index % 4;
    detail.Optional1 = now - TimeSpan::FromDays(index % 30);
    detail.KindB = SecondKinds[index % std::size(SecondKinds)];
    // Indexes 0, 5, 10 and so on have kind None and get no Optional3.
    if (detail.KindB != DetailKind::None) detail.Optional3 = now - TimeSpan::FromDays(index % 20);
    details.push_back(detail);
  }
  db.RunInTransaction([&] {
    db.InsertAll(events);
    db.InsertAll(entityRows);
    db.InsertAll(details);
  });
}

}  // namespace velkaro::bench
