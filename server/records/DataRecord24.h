#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/json/RecordOptions.h"

namespace velkaro {

// A row created and changed on the device.
struct DataRecord24 {
  int32_t Number1{};
  std::optional<std::string> Ref1{};
  platform::core::DateTime Date{};
  int32_t Number2{};
  std::optional<platform::core::DateTime> Optional1{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> Ref3{};
  bool Flag{};
};

BOOST_DESCRIBE_STRUCT(DataRecord24, (), (Number1, Ref1, Date, Number2, Optional1, Ref2, Ref3, Flag))

// Rows are matched with the server's window records by Number1.
inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<DataRecord24>) {
  return {.Members = {{"Number1", {.PrimaryKey = true}}}};
}

}  // namespace velkaro
