#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/locator/ILogSink.h"

namespace spdlog::sinks {
class sink;
}

namespace platform::locator {

// The sink of programs: one text line per record, in UTC, written through spdlog sinks.
class SpdlogSink final : public ILogSink {
 public:
  explicit SpdlogSink(std::vector<std::shared_ptr<spdlog::sinks::sink>> targets);

  // Lines on standard error.
  static std::shared_ptr<SpdlogSink> Stderr();
  // Lines appended to a file; missing folders are created.
  static std::shared_ptr<SpdlogSink> File(const std::filesystem::path& path);

  void Write(const LogRecord& record) override;

 private:
  std::vector<std::shared_ptr<spdlog::sinks::sink>> targets_;
};

}  // namespace platform::locator
