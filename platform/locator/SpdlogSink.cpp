/*
 * Turns each log record into one line of text and hands it to a fixed list of spdlog sinks. Write
 * builds the line and its spdlog message once, then logs and flushes it target by target. The
 * targets are called directly, without an spdlog logger in between, so time, level and logger name
 * come from the record itself.
 */
#include "platform/locator/SpdlogSink.h"

#include <fmt/format.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>

#include "platform/core/DateTime.h"

namespace platform::locator {
namespace {

// Ticks are 100 ns long, so the distance from the Unix epoch is multiplied by 100: 10,000,000
// ticks past it become 1,000,000,000 ns, one second.
spdlog::log_clock::time_point TimeOf(int64_t utcTicks) {
  const std::chrono::nanoseconds sinceEpoch((utcTicks - core::DateTime::UnixEpochTicks) * 100);
  return spdlog::log_clock::time_point(
      std::chrono::duration_cast<spdlog::log_clock::duration>(sinceEpoch));
}

spdlog::level::level_enum LevelOf(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  // Reached only by a value outside the enumerators, which is then logged as info rather than
  // dropped.
  return spdlog::level::info;
}

std::string LineOf(const LogRecord& record) {
  if (!record.HasError()) return record.Text;
  return fmt::format("{} | {}: {}{}", record.Text, record.ErrorType, record.ErrorMessage,
                     record.ErrorCauses);
}

}  // namespace

SpdlogSink::SpdlogSink(std::vector<std::shared_ptr<spdlog::sinks::sink>> targets)
    : targets_(std::move(targets)) {
  for (const auto& target : targets_) {
    // A formatter belongs to one sink, so each target gets its own; it replaces one set by the
    // caller.
    target->set_formatter(std::make_unique<spdlog::pattern_formatter>(
        "%Y-%m-%d %H:%M:%S.%f %l [%n] %v", spdlog::pattern_time_type::utc));
  }
}

std::shared_ptr<SpdlogSink> SpdlogSink::Stderr() {
  return std::make_shared<SpdlogSink>(std::vector<std::shared_ptr<spdlog::sinks::sink>>{
      std::make_shared<spdlog::sinks::stderr_color_sink_mt>()});
}

std::shared_ptr<SpdlogSink> SpdlogSink::File(const std::filesystem::path& path) {
  return std::make_shared<SpdlogSink>(std::vector<std::shared_ptr<spdlog::sinks::sink>>{
      std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string())});
}

void SpdlogSink::Write(const LogRecord& record) {
  const std::string line = LineOf(record);
  // The message only refers to the logger name and the text, so record and line must outlive the
  // loop below.
  const spdlog::details::log_msg message(TimeOf(record.UtcTicks), spdlog::source_loc{},
                                         record.LoggerName, LevelOf(record.Level), line);
  for (const auto& target : targets_) {
    target->log(message);
    // Lines must survive a crash that follows them.
    target->flush();
  }
}

}  // namespace platform::locator
