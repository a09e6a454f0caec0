/*
 * Passes records from any calling thread to the sinks through a queue and one writer thread. The
 * Track methods check the enabled kinds, build a record and enqueue it; Work takes records in
 * order and calls the sinks with the lock released. One mutex guards the queue, sinks, flags and
 * two counters, queued_ and written_, whose comparison tells Flush and RecordCrash when earlier
 * records are done. RecordCrash skips the queue and writes on its own thread.
 */
#include "platform/telemetry/Telemetry.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"

namespace platform::telemetry {

namespace {

void DebugLine(std::string_view text) noexcept {
  try {
    locator::Locator::Current().GetLogger<Telemetry>()->Debug(text);
  } catch (...) {
    // Telemetry never fails its caller, also not for want of a logger.
  }
}

int64_t Now() noexcept {
  try {
    return core::CurrentClock()->UtcNowTicks();
  } catch (...) {
    return 0;
  }
}

// Adds the error first, then its inner errors, depth first: an aggregate A holding B (whose inner
// error is C) and D gives A, B, C, D. A null pointer ends a branch.
void AppendChain(const std::exception_ptr& error, std::vector<ErrorDescription>& chain) {
  if (!error) return;
  ErrorDescription description{core::DescribeCaught(error), core::MessageOf(error), {}};
  std::exception_ptr inner;
  std::vector<std::exception_ptr> aggregated;
  try {
    std::rethrow_exception(error);
  } catch (const core::AggregateError& aggregate) {
    description.StackText = aggregate.StackText();
    aggregated = aggregate.InnerErrors();
  } catch (const core::Error& known) {
    description.StackText = known.StackText();
    inner = known.Inner();
  } catch (...) {
  }
  chain.push_back(std::move(description));
  for (const std::exception_ptr& each : aggregated) AppendChain(each, chain);
  AppendChain(inner, chain);
}

}  // namespace

// writer_ is declared last in the class, so the mutex, queue and flags exist before the thread
// uses them.
Telemetry::Telemetry() : writer_([this] { Work(); }) {}

Telemetry::~Telemetry() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the writer cannot miss it between its test and its wait.
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

Telemetry& Telemetry::Instance() {
  static Telemetry instance;
  return instance;
}

void Telemetry::Start(std::string_view /*secret*/, TelemetryKinds kinds) {
  TelemetryRecord record;
  {
    std::lock_guard lock(mutex_);
    started_ = true;
    kinds_ = kinds_ | kinds;
  }
  record.Type = TelemetryRecordType::Start;
  record.UtcTicks = Now();
  // Lists this call's kinds, not the merged ones: starting analytics, then crashes, records one
  // kind each time, while Kinds() then holds both.
  if (Has(kinds, TelemetryKinds::Analytics)) record.Kinds.emplace_back("analytics");
  if (Has(kinds, TelemetryKinds::Crashes)) record.Kinds.emplace_back("crashes");
  Enqueue(std::move(record));
}

bool Telemetry::IsStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

TelemetryKinds Telemetry::Kinds() const {
  std::lock_guard lock(mutex_);
  return kinds_;
}

void Telemetry::TrackError(std::exception_ptr error, TelemetryProperties properties) {
  try {
    if (!Has(Kinds(), TelemetryKinds::Crashes)) {
      DebugLine("Error report dropped: crash reporting has not been started.");
      return;
    }
    // The error becomes text on the calling thread, so the queue holds no exception pointer.
    Enqueue(ErrorRecord(std::move(error), std::move(properties)));
  } catch (...) {
  }
}

TelemetryRecord Telemetry::ErrorRecord(std::exception_ptr error,
                                       TelemetryProperties properties) const {
  TelemetryRecord record;
  record.Type = TelemetryRecordType::Error;
  record.UtcTicks = Now();
  record.Properties = std::move(properties);
  record.Errors = Describe(error);
  return record;
}

void Telemetry::RecordCrash(std::exception_ptr error) noexcept {
  try {
    if (!Has(Kinds(), TelemetryKinds::Crashes)) return;
    const TelemetryRecord record = ErrorRecord(std::move(error), {{"Crash", "terminate"}});
    std::vector<std::shared_ptr<ITelemetrySink>> sinks;
    {
      std::unique_lock lock(mutex_);
      const uint64_t target = queued_;
      // The wait releases the lock, so the writer can go on. With queued_ at 5 and written_ at 3
      // it ends once written_ reaches 5, or after two seconds; the crash is written either way.
      changed_.wait_for(lock, std::chrono::seconds(2), [&] { return written_ >= target; });
      sinks = sinks_;
    }
    for (const auto& sink : sinks) {
      try {
        sink->Write(record);
      } catch (...) {
      }
    }
  } catch (...) {
  }
}

void Telemetry::TrackEvent(std::string name, TelemetryProperties properties) {
  try {
    if (!Has(Kinds(), TelemetryKinds::Analytics)) {
      DebugLine("Event '" + name + "' dropped: analytics has not been started.");
      return;
    }
    TelemetryRecord record;
    record.Type = TelemetryRecordType::Event;
    record.UtcTicks = Now();
    record.Name = std::move(name);
    record.Properties = std::move(properties);
    Enqueue(std::move(record));
  } catch (...) {
  }
}

void Telemetry::AddSink(std::shared_ptr<ITelemetrySink> sink) {
  // The writer calls its sinks without a null test, so none may enter the list.
  if (!sink) return;
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Telemetry::RemoveSink(const std::shared_ptr<ITelemetrySink>& sink) {
  std::lock_guard lock(mutex_);
  // Removes every entry of a sink added twice. The writer works from a copy of the list, so a
  // record in progress can still reach the sink afterwards.
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Telemetry::Flush() {
  std::unique_lock lock(mutex_);
  // Records queued later do not prolong the wait. A sink must not call this from Write on the
  // writer thread: its own record counts as written only after Write returns.
  const uint64_t target = queued_;
  changed_.wait(lock, [&] { return written_ >= target; });
}

std::vector<ErrorDescription> Telemetry::Describe(const std::exception_ptr& error) {
  std::vector<ErrorDescription> chain;
  AppendChain(error, chain);
  return chain;
}

void Telemetry::Reset() {
  // Runs before the lock is taken, as Flush locks the same non-recursive mutex, and while the
  // sinks are still there to receive the records. The counters run on, so targets of other waiters
  // stay valid.
  Flush();
  std::lock_guard lock(mutex_);
  sinks_.clear();
  kinds_ = TelemetryKinds::None;
  started_ = false;
}

void Telemetry::Enqueue(TelemetryRecord record) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(record));
    ++queued_;
  }
  // The writer and the flushing threads wait on the same condition, so waking just one could wake
  // the wrong one.
  changed_.notify_all();
}

void Telemetry::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // An empty queue here means stopping_ is set, so the thread ends only after the queue is
    // drained.
    if (queue_.empty()) return;
    TelemetryRecord record = std::move(queue_.front());
    queue_.pop_front();
    const std::vector<std::shared_ptr<ITelemetrySink>> sinks = sinks_;
    lock.unlock();
    for (const auto& sink : sinks) {
      try {
        sink->Write(record);
      } catch (...) {
        // A sink that fails loses this record only.
      }
    }
    lock.lock();
    // Counted even when a sink threw, or Flush would wait forever. With one writer in queue order,
    // written_ at n means the first n records are done.
    ++written_;
    changed_.notify_all();
  }
}

}  // namespace platform::telemetry
