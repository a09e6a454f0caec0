#include "platform/locator/LogManager.h"

#include "platform/locator/SpdlogSink.h"

namespace platform::locator {
namespace {

// Process-wide objects are never destroyed: threads may still log while the process exits.
std::shared_ptr<ILogSink> StandardErrorSink() {
  static const auto* const sink = new std::shared_ptr<ILogSink>(SpdlogSink::Stderr());
  return *sink;
}

}  // namespace

std::shared_ptr<LogManager> LogManager::Create(std::shared_ptr<ILogSink> sink) {
  std::shared_ptr<LogManager> manager(new LogManager());
  manager->SetSink(std::move(sink));
  return manager;
}

std::shared_ptr<LogManager> LogManager::Instance() {
  static const auto* const instance = new std::shared_ptr<LogManager>(Create());
  return *instance;
}

std::shared_ptr<Logger> LogManager::GetLogger(std::string name) const {
  return std::make_shared<Logger>(std::move(name), shared_from_this());
}

std::shared_ptr<Logger> LogManager::DefaultLogger() const { return GetLogger(kDefaultLoggerName); }

std::shared_ptr<ILogSink> LogManager::Sink() const {
  const std::lock_guard lock(mutex_);
  return sink_;
}

void LogManager::SetSink(std::shared_ptr<ILogSink> sink) {
  auto next = sink ? std::move(sink) : StandardErrorSink();
  const std::lock_guard lock(mutex_);
  sink_.swap(next);
}

// The sink writes outside the lock, so a slow sink never holds up a replacement.
void LogManager::Write(const LogRecord& record) const { Sink()->Write(record); }

}  // namespace platform::locator
