#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// The body of the server's error replies.
struct ErrorReplyRecord {
  std::optional<std::string> Message{};
};

BOOST_DESCRIBE_STRUCT(ErrorReplyRecord, (), (Message))

}  // namespace velkaro
