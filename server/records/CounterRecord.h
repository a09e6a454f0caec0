#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

#include "platform/core/DateTime.h"
#include "platform/json/RecordOptions.h"

namespace velkaro {

// A counter row created on the device and uploaded later.
struct CounterRecord {
  // The row's number on this device, so single rows can be changed and deleted; the upload
  // carries only the five members after it.
  int64_t Id{};
  int32_t Number1{};
  int32_t Number2{};
  int32_t Number3{};
  platform::core::DateTime Date{};
  bool Flag{};
};

BOOST_DESCRIBE_STRUCT(CounterRecord, (), (Id, Number1, Number2, Number3, Date, Flag))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<CounterRecord>) {
  return {.Members = {{"Id", {.ColumnOnly = true, .PrimaryKey = true, .AutoIncrement = true}}}};
}

}  // namespace velkaro
