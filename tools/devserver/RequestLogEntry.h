#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velkaro::devserver {

// One request of the REST API as the server received and answered it. Received and Answered
// number the two moments on one counter, so entries of different requests order exactly.
struct RequestLogEntry {
  std::string Operation;
  // Path and query as sent.
  std::string Target;
  // The query's parameters, decoded, in the order sent.
  std::vector<std::pair<std::string, std::string>> Query;
  std::string Body;
  uint64_t Received = 0;
  // 0 while unanswered; a dropped connection counts as answered, with Status 0.
  uint64_t Answered = 0;
  int Status = 0;
};

}  // namespace velkaro::devserver
