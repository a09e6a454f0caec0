#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/locator/LogLevel.h"

namespace platform::locator {

class LogManager;

// A named logger. Records go to the sink its log manager holds at the time of the call, so a
// logger kept in a static follows a sink replaced later. Safe to use from any thread.
class Logger final {
 public:
  Logger(std::string name, std::shared_ptr<const LogManager> manager);

  const std::string& Name() const noexcept { return name_; }

  void Debug(std::string_view text) const;
  void Info(std::string_view text) const;
  void Warn(std::string_view text) const;
  void Warn(const std::exception& error, std::string_view text) const;
  void Warn(const std::exception_ptr& error, std::string_view text) const;
  void Error(const std::exception& error, std::string_view text) const;
  void Error(const std::exception_ptr& error, std::string_view text) const;

 private:
  void Write(LogLevel level, std::string_view text, std::string errorType, std::string errorMessage,
             std::string errorCauses) const;
  void Write(LogLevel level, std::string_view text, const std::exception& error) const;
  void Write(LogLevel level, std::string_view text, const std::exception_ptr& error) const;

  std::string name_;
  std::shared_ptr<const LogManager> manager_;
};

}  // namespace platform::locator
