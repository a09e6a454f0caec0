#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/locator/ILogSink.h"

namespace velkaro::testing {

// Passes every line on, then holds the thread that wrote the line the choice picks until
// Release: a way to keep a run on another thread at a known point. The choice sees every line,
// one at a time.
class HoldingLogSink final : public platform::locator::ILogSink {
 public:
  using Choice = std::function<bool(const platform::locator::LogRecord&)>;

  HoldingLogSink(std::shared_ptr<platform::locator::ILogSink> next, Choice hold);
  ~HoldingLogSink() override;

  void Write(const platform::locator::LogRecord& record) override;
  // False when no line was held within half a minute.
  bool WaitUntilHeld();
  void Release();

 private:
  const std::shared_ptr<platform::locator::ILogSink> next_;
  const Choice hold_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
};

}  // namespace velkaro::testing
