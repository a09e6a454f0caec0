/*
 * Makes a tile that picks records by elapsed days. Create reads the threshold from the standard
 * parameters, with 266 as the default, and the constructor wraps it in the predicate for
 * DashboardItemBase.
 */
#include "viewmodels/dashboard/SettingDashboardItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"
#include "util/EntityRecordRules.h"
#include "util/ParameterCache.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro {

namespace {

DashboardItemBase::Predicate ElapsedAtLeast(double threshold) {
  // The threshold is copied into the predicate, so a tile keeps the limit it was made with.
  return [threshold](const MainEntityRecord& record) {
    // With 266, a record of exactly 266 days counts.
    return static_cast<double>(EntityRecordRules::ElapsedDays(record)) >= threshold;
  };
}

}  // namespace

SettingDashboardItem::SettingDashboardItem(std::shared_ptr<StoreJoinViewModel> source,
                                           double threshold)
    : DashboardItemBase(std::move(source), ElapsedAtLeast(threshold),
                        &TextResourceSet3::DashboardText9, {1, 4, 0, 0, 1}) {}

std::shared_ptr<SettingDashboardItem> SettingDashboardItem::Create(
    const std::shared_ptr<StoreJoinViewModel>& source) {
  return std::make_shared<SettingDashboardItem>(
      source,
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::ElapsedDaysLimit, 266.0));
}

}  // namespace velkaro
