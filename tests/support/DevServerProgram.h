#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ios/common/ChildProcess.h"

namespace velkaro::testing {

// velkaro-devserver started as a program, once it has printed its url and ca lines.
class DevServerProgram {
 public:
  // Throws std::runtime_error when the program ends or stays silent before both lines.
  DevServerProgram(const std::string& program, const std::vector<std::string>& arguments);

  const std::string& Url() const { return url_; }
  const std::string& CaFile() const { return caFile_; }
  // SIGTERM, then its exit code once it has ended.
  std::optional<int> Stop();

 private:
  platform::ios::ChildProcess process_;
  std::string url_;
  std::string caFile_;
};

}  // namespace velkaro::testing
