#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "platform/locator/ILogSink.h"
#include "platform/locator/Logger.h"
#include "platform/locator/TypeNames.h"

namespace platform::locator {

// Hands out loggers and routes their records to one replaceable sink.
class LogManager final : public std::enable_shared_from_this<LogManager> {
 public:
  // Name of the logger for code that belongs to no class.
  static constexpr const char* kDefaultLoggerName = "Default";

  // A manager writing to the given sink, or to standard error when it is null.
  static std::shared_ptr<LogManager> Create(std::shared_ptr<ILogSink> sink = nullptr);
  // The manager of the process.
  static std::shared_ptr<LogManager> Instance();

  // The logger of class T, named after the class without its namespaces.
  template <class T>
  std::shared_ptr<Logger> GetLogger() const {
    return GetLogger(ClassName(typeid(T)));
  }
  std::shared_ptr<Logger> GetLogger(std::string name) const;
  std::shared_ptr<Logger> DefaultLogger() const;

  std::shared_ptr<ILogSink> Sink() const;
  // Replaces the sink for every logger of this manager, also those handed out before; null
  // restores standard error.
  void SetSink(std::shared_ptr<ILogSink> sink);

  void Write(const LogRecord& record) const;

 private:
  LogManager() = default;

  mutable std::mutex mutex_;
  std::shared_ptr<ILogSink> sink_;
};

}  // namespace platform::locator
