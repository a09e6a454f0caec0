#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/telemetry/ITelemetrySink.h"
#include "platform/telemetry/TelemetryKinds.h"
#include "platform/telemetry/TelemetryRecord.h"

namespace platform::telemetry {

// The crash-reporting and analytics client. Every call returns at once from any thread and never
// throws: records are queued and a writer thread of the client hands them to the sinks, whose
// failures are dropped. Nothing leaves the machine: the sinks are local, so the secret, which only
// a remote service would need, is not kept, and it is never written to a sink or a log.
class Telemetry final {
 public:
  Telemetry();
  // Writes what is queued, then stops the writer.
  ~Telemetry();
  Telemetry(const Telemetry&) = delete;
  Telemetry& operator=(const Telemetry&) = delete;

  // The process's client.
  static Telemetry& Instance();

  // May be called again: the kinds are merged and each start is recorded.
  void Start(std::string_view secret, TelemetryKinds kinds);
  bool IsStarted() const;
  TelemetryKinds Kinds() const;

  // Needs crash reports enabled; before that the call is dropped with a debug line.
  void TrackError(std::exception_ptr error, TelemetryProperties properties = {});
  // Needs analytics enabled; before that the call is dropped with a debug line.
  void TrackEvent(std::string name, TelemetryProperties properties = {});

  // The last record of a process that is ending: written to the sinks before the call returns,
  // after what was queued before it (waiting at most two seconds for that). Needs crash reports
  // enabled.
  void RecordCrash(std::exception_ptr error) noexcept;

  void AddSink(std::shared_ptr<ITelemetrySink> sink);
  void RemoveSink(const std::shared_ptr<ITelemetrySink>& sink);

  // Blocks until every record queued before the call has been written.
  void Flush();

  // The error and its chain of inner errors (aggregates give their inner errors in order).
  static std::vector<ErrorDescription> Describe(const std::exception_ptr& error);

  // Forgets the start and the sinks; for tests.
  void Reset();

 private:
  void Enqueue(TelemetryRecord record);
  TelemetryRecord ErrorRecord(std::exception_ptr error, TelemetryProperties properties) const;
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TelemetryRecord> queue_;
  std::vector<std::shared_ptr<ITelemetrySink>> sinks_;
  uint64_t queued_ = 0;
  uint64_t written_ = 0;
  TelemetryKinds kinds_ = TelemetryKinds::None;
  bool started_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace platform::telemetry
