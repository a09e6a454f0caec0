#pragma once

#include <vector>

#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/FlattenedRow.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"

namespace velkaro {

// The six downloaded lists of one synchronisation run that go into the local tables.
struct SyncDownloads {
  // DownloadAllPagesA, or DownloadAllPagesSinceA in a run with a start date.
  std::vector<MainEntityRecord> Entities;
  // DownloadWholeListD.
  std::vector<TextMappedRecord> SubjectLabels;
  // DownloadWholeListE.
  std::vector<DataRecord43> Subjects;
  // DownloadFlattenedRows.
  std::vector<FlattenedRow> Parameters;
  // DownloadAllPagesB.
  std::vector<DetailRecord> Details;
  // DownloadAllPagesC, or DownloadAllPagesSinceC in a run with a start date.
  std::vector<EventRecord> Events;
};

}  // namespace velkaro
