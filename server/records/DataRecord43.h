#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/RecordOptions.h"

namespace velkaro {

// A subject with its name and whether it is included; included unless the user excluded it.
struct DataRecord43 {
  int64_t Number64{};
  std::optional<std::string> Ref1{};
  bool Flag = true;
};

BOOST_DESCRIBE_STRUCT(DataRecord43, (), (Number64, Ref1, Flag))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<DataRecord43>) {
  return {.Members = {{"Number64", {.PrimaryKey = true}}}};
}

}  // namespace velkaro
