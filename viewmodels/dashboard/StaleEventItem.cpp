/*
 * Supplies the layout base with a predicate that compares a record's event time with the current
 * UTC time on each call.
 */
#include "viewmodels/dashboard/StaleEventItem.h"

#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "resources/TextResourceSet3.h"
#include "server/records/EventRecord.h"

namespace velkaro {

namespace {

bool HasStaleEvent(const MainEntityRecord& record) {
  if (!record.Ref6 || !record.Ref6->Date1) return false;
  // Divided as doubles to keep part hours: 24 h 30 min gives 24.5 and counts, while exactly 24 h
  // does not.
  const double hours = static_cast<double>(platform::core::DateTime::UtcNow().Ticks() -
                                           record.Ref6->Date1->Ticks()) /
                       static_cast<double>(platform::core::TimeSpan::TicksPerHour);
  return hours > StaleEventItem::StaleHours;
}

}  // namespace

StaleEventItem::StaleEventItem(std::shared_ptr<StoreJoinViewModel> source)
    : LayoutDashboardItem(std::move(source), &HasStaleEvent, &TextResourceSet3::DashboardText4) {}

}  // namespace velkaro
