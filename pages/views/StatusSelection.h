#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// Which status of an entity a status tile shows; any other value shows none.
enum class StatusSelection : int32_t {
  // The second status if it has a date, else the first if it has one, else none.
  Auto = 1,
  FirstStatus = 2,
  SecondStatus = 3,
};

BOOST_DESCRIBE_ENUM(StatusSelection, Auto, FirstStatus, SecondStatus)

}  // namespace velkaro
