#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The numbered rights of a user; the server sends the member names of those a user holds.
enum class RightId : int32_t {
  HeatAlerts = 1,
  HealthAlerts = 2,
  EntityDetails = 6,
  EntityPeriods = 10,
  EntityCommands = 11,
  RecordList = 16,
  Charts = 17,
  Launcher = 18,
  CommandList = 22,
  CommandSearch = 23,
  ParameterSettings = 29,
  ServiceAction = 37,
  StatusCounts = 38,
};

BOOST_DESCRIBE_ENUM(RightId, HeatAlerts, HealthAlerts, EntityDetails, EntityPeriods, EntityCommands,
                    RecordList, Charts, Launcher, CommandList, CommandSearch, ParameterSettings,
                    ServiceAction, StatusCounts)

}  // namespace velkaro
