#pragma once

#include <boost/mp11/list.hpp>

#include "server/records/CounterRecord.h"
#include "server/records/DataRecord24.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/FlattenedRow.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"

namespace velkaro {

// The record types of the eight tables the synchronisation fills, in the order they are made.
using LocalDataTables =
    boost::mp11::mp_list<MainEntityRecord, DataRecord43, FlattenedRow, EventRecord, CounterRecord,
                         DataRecord24, TextMappedRecord, DetailRecord>;

}  // namespace velkaro
