/*
 * Sits in front of a log manager's sink, turns each record into a line of text and passes the
 * record on. The lines are kept under a mutex, so loggers on several threads can write while
 * another reads them.
 */
#include "platform/ios/app/AppLogCapture.h"

#include "platform/core/Enum.h"

namespace platform::ios {

std::shared_ptr<AppLogCapture> AppLogCapture::Install(
    std::shared_ptr<locator::LogManager> manager) {
  std::shared_ptr<locator::ILogSink> inner = manager->Sink();
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<AppLogCapture> capture(new AppLogCapture(manager, std::move(inner)));
  manager->SetSink(capture);
  return capture;
}

void AppLogCapture::Uninstall() {
  // Only when nobody put another sink in front of this one since.
  if (manager_->Sink().get() == this) manager_->SetSink(inner_);
}

void AppLogCapture::Write(const locator::LogRecord& record) {
  std::string line = core::EnumName(record.Level) + " " + record.LoggerName + ": " + record.Text;
  if (record.HasError()) {
    line += " [" + record.ErrorType + ": " + record.ErrorMessage + record.ErrorCauses + "]";
  }
  {
    // Held only for the append. The inner sink is called after the release, so it may be slow or
    // ask for Lines() without blocking on this mutex.
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  inner_->Write(record);
}

std::vector<std::string> AppLogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace platform::ios
