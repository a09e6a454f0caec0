#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "tools/devserver/Credentials.h"

namespace velkaro::devserver {

// What a development server serves and how.
struct DevServerOptions {
  // 0 takes a free port.
  int Port = 0;
  uint64_t Seed = 1;
  // The number of entities.
  int32_t Records = 500;
  // The sizes of the other collections; none: an event for about half the entities, a detail for
  // each, twelve subjects, and the parameters the app reads. Events and details belong to the
  // first entities; parameter rows beyond the app's are extra children of its first group.
  std::optional<int32_t> Events;
  std::optional<int32_t> Details;
  std::optional<int32_t> Subjects;
  std::optional<int32_t> ParameterRows;
  // The most items a page holds, whatever the request asks.
  int32_t MaxPageSize = 5000;
  int32_t TokenLifetimeSeconds = 3600;
  // Member names of RightId and FeatureId the user holds; none: all of them.
  std::optional<std::vector<std::string>> Rights;
  // What the generated dates are relative to; none: the current clock at the start.
  std::optional<platform::core::DateTime> ReferenceTime;
  Credentials Users;
  // Each acknowledgement received is appended to it as a JSON line.
  std::optional<std::filesystem::path> AcknowledgementsFile;
  std::size_t MaxBodyBytes = 1 << 20;
  // Every request of the REST API is kept for DevServer::RequestLog, with its query and body.
  bool KeepRequestLog = false;
};

}  // namespace velkaro::devserver
