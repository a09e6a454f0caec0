#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/locator/ILogSink.h"
#include "platform/locator/LogManager.h"

namespace platform::ios {

// Keeps the lines the app writes through its per-class loggers while it is installed, and passes
// every record on to the sink that was there before.
class AppLogCapture final : public locator::ILogSink,
                            public std::enable_shared_from_this<AppLogCapture> {
 public:
  // Puts a new capture in front of the manager's sink.
  static std::shared_ptr<AppLogCapture> Install(std::shared_ptr<locator::LogManager> manager);
  // Gives the manager its earlier sink back.
  void Uninstall();

  void Write(const locator::LogRecord& record) override;
  // "Info AppDelegate: text", with " [ErrorType: message causes]" for a line with an error.
  std::vector<std::string> Lines() const;

 private:
  AppLogCapture(std::shared_ptr<locator::LogManager> manager,
                std::shared_ptr<locator::ILogSink> inner)
      : manager_(std::move(manager)), inner_(std::move(inner)) {}

  std::shared_ptr<locator::LogManager> manager_;
  std::shared_ptr<locator::ILogSink> inner_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace platform::ios
