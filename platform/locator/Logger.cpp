/*
 * Turns each logging call into one LogRecord and hands it to the manager. The public methods lead
 * to the Write overloads; those taking an error first reduce it to type, message and causes as
 * text, then call the last overload, which stamps the time. The logger holds no sink, so a sink
 * replaced in the manager applies to its next line, and its shared pointer keeps the manager
 * alive.
 */
#include "platform/locator/Logger.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/TypeName.h"
#include "platform/locator/ErrorCauses.h"
#include "platform/locator/LogManager.h"

namespace platform::locator {

Logger::Logger(std::string name, std::shared_ptr<const LogManager> manager)
    : name_(std::move(name)), manager_(std::move(manager)) {}

// The three empty strings mark a line without an error; HasError tests the type.
void Logger::Debug(std::string_view text) const { Write(LogLevel::Debug, text, {}, {}, {}); }

void Logger::Info(std::string_view text) const { Write(LogLevel::Info, text, {}, {}, {}); }

void Logger::Warn(std::string_view text) const { Write(LogLevel::Warn, text, {}, {}, {}); }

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
  // A core::Error names its own type; for others typeid on the reference gives the thrown class,
  // not std::exception.
  const auto* known = dynamic_cast<const core::Error*>(&error);
  Write(level, text, known ? known->TypeName() : core::DemangledName(typeid(error)), error.what(),
        CausesOf(error));
}

void Logger::Write(LogLevel level, std::string_view text, const std::exception_ptr& error) const {
  std::string causes;
  try {
    // Rethrowing a null pointer is undefined, so null skips this and leaves the causes empty.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    causes = CausesOf(thrown);
  } catch (...) {
    // What is no exception has nothing under it.
  }
  // Type and message are taken from the pointer, as the thrown object need not be a
  // std::exception.
  Write(level, text, core::DescribeCaught(error), core::MessageOf(error), std::move(causes));
}

void Logger::Write(LogLevel level, std::string_view text, std::string errorType,
                   std::string errorMessage, std::string errorCauses) const {
  // The text is copied, so the record does not depend on the caller's buffer.
  manager_->Write(LogRecord{.UtcTicks = core::CurrentClock()->UtcNowTicks(),
                            .Level = level,
                            .LoggerName = name_,
                            .Text = std::string(text),
                            .ErrorType = std::move(errorType),
                            .ErrorMessage = std::move(errorMessage),
                            .ErrorCauses = std::move(errorCauses)});
}

}  // namespace platform::locator
