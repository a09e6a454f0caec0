/*
 * Keeps a source's records sorted and lets several tiles share one such list. The order depends on
 * useSourceOrder_, which goes from false to true once and never back. SortKey and Compare both
 * read it and must describe the same order.
 */
#include "viewmodels/dashboard/SortedRecordList.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/DateTime.h"

namespace velkaro {

namespace {

int64_t RelatedDateTicks(const MainEntityRecord& record) {
  return record.Ref8 && record.Ref8->Optional1 ? record.Ref8->Optional1->Ticks() : 0;
}

}  // namespace

std::shared_ptr<SortedRecordList> SortedRecordList::Of(
    const std::shared_ptr<StoreJoinViewModel>& source) {
  // A live list keeps its source alive through its tiles, so a source's address names one source.
  static std::mutex mutex;
  static std::vector<std::pair<const StoreJoinViewModel*, std::weak_ptr<SortedRecordList>>> shared;
  const std::lock_guard lock(mutex);
  // The table holds weak pointers and so keeps no list alive; dead entries are cleared on each
  // call.
  std::erase_if(shared, [](const auto& entry) { return entry.second.expired(); });
  for (const auto& [owner, list] : shared) {
    if (owner != source.get()) continue;
    // A list that already went over to the source's sort mode is passed by, so a new tile starts
    // in date order.
    if (auto alive = list.lock(); alive && !alive->UseSourceOrder()) return alive;
  }
  auto list = std::make_shared<SortedRecordList>(source);
  shared.emplace_back(source.get(), list);
  return list;
}

SortedRecordList::SortedRecordList(const std::shared_ptr<StoreJoinViewModel>& source)
    : source_(*source),
      records_(
          source->Records(),
          {.Comparer = [this](const RecordPtr& a, const RecordPtr& b) { return Compare(*a, *b); },
           // Newest first, then by order number; in the source's sort mode every record alike,
           // left to the comparer.
           .SortKey = [this](const RecordPtr& record) -> std::pair<int64_t, int64_t> {
             if (useSourceOrder_) return {0, 0};
             // Negated ticks put the newest first in an ascending key: 500 and 300 become -500 and
             // -300. No date gives 0 and comes last.
             return {-RelatedDateTicks(*record), record->OptionalNumber1.value_or(0)};
           },
           .Reevaluate = reorder_}) {
  sortOrderChanged_ = source->SortOrderChanged()->Results().Subscribe([this](platform::rx::Unit) {
    // The flag must be set before the signal, since the sorting it triggers reads it.
    useSourceOrder_ = true;
    reorder_.OnNext(platform::rx::Unit{});
  });
}

// The handler holds a bare this, so it is cut off before the members go.
SortedRecordList::~SortedRecordList() { sortOrderChanged_.Disconnect(); }

int SortedRecordList::Compare(const MainEntityRecord& a, const MainEntityRecord& b) const {
  if (useSourceOrder_) return source_.CompareForSortMode(a, b);
  const int64_t dateA = RelatedDateTicks(a);
  const int64_t dateB = RelatedDateTicks(b);
  if (dateA != dateB) return dateA > dateB ? -1 : 1;
  const int32_t numberA = a.OptionalNumber1.value_or(0);
  const int32_t numberB = b.OptionalNumber1.value_or(0);
  return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
}

}  // namespace velkaro
