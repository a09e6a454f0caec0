/*
 * Lists log levels by rising severity, with names Boost.Describe can read.
 */
#pragma once

#include <boost/describe/enum.hpp>

namespace platform::locator {

enum class LogLevel { Debug, Info, Warn, Error };
BOOST_DESCRIBE_ENUM(LogLevel, Debug, Info, Warn, Error)

}  // namespace platform::locator
