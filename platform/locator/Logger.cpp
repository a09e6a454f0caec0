#include "platform/locator/Logger.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/TypeName.h"
#include "platform/locator/LogManager.h"

namespace platform::locator {

Logger::Logger(std::string name, std::shared_ptr<const LogManager> manager)
    : name_(std::move(name)), manager_(std::move(manager)) {}

void Logger::Debug(std::string_view text) const { Write(LogLevel::Debug, text, {}, {}); }

void Logger::Info(std::string_view text) const { Write(LogLevel::Info, text, {}, {}); }

void Logger::Warn(std::string_view text) const { Write(LogLevel::Warn, text, {}, {}); }

void Logger::Warn(const std::exception& error, std::string_view text) const {
  Write(LogLevel::Warn, text, error);
}

void Logger::Warn(const std::exception_ptr& error, std::string_view text) const {
  Write(LogLevel::Warn, text, error);
}

void Logger::Error(const std::exception& error, std::string_view text) const {
  Write(LogLevel::Error, text, error);
}

void Logger::Error(const std::exception_ptr& error, std::string_view text) const {
  Write(LogLevel::Error, text, error);
}

void Logger::Write(LogLevel level, std::string_view text, const std::exception& error) const {
  const auto* known = dynamic_cast<const core::Error*>(&error);
  Write(level, text, known ? known->TypeName() : core::DemangledName(typeid(error)), error.what());
}

void Logger::Write(LogLevel level, std::string_view text, const std::exception_ptr& error) const {
  Write(level, text, core::DescribeCaught(error), core::MessageOf(error));
}

void Logger::Write(LogLevel level, std::string_view text, std::string errorType,
                   std::string errorMessage) const {
  manager_->Write(LogRecord{.UtcTicks = core::CurrentClock()->UtcNowTicks(),
                            .Level = level,
                            .LoggerName = name_,
                            .Text = std::string(text),
                            .ErrorType = std::move(errorType),
                            .ErrorMessage = std::move(errorMessage)});
}

}  // namespace platform::locator
