/*
 * Turns a telemetry record into a line of JSON and appends it to a file. Write builds the line
 * through ToJsonLine before it takes the lock, so the lock covers only the file work. The file is
 * opened anew for each record, and no handle stays open between writes.
 */
#include "platform/telemetry/JsonLinesSink.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <fstream>

#include "platform/core/Error.h"

namespace platform::telemetry {

namespace {

const char* TypeText(TelemetryRecordType type) {
  switch (type) {
    case TelemetryRecordType::Start:
      return "start";
    case TelemetryRecordType::Event:
      return "event";
    case TelemetryRecordType::Error:
      return "error";
  }
  // Reached only by a value that no case names, such as one made by a cast.
  return "event";
}

}  // namespace

JsonLinesSink::JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}

std::string JsonLinesSink::ToJsonLine(const TelemetryRecord& record) {
  boost::json::object line;
  line["type"] = TypeText(record.Type);
  line["utcTicks"] = record.UtcTicks;
  if (record.Type == TelemetryRecordType::Start) {
    boost::json::array kinds;
    for (const std::string& kind : record.Kinds) kinds.emplace_back(kind);
    line["kinds"] = std::move(kinds);
  } else if (record.Type == TelemetryRecordType::Event) {
    line["name"] = record.Name;
  }
  // Left out when empty, so a reader must take a missing key as no properties; the errors below
  // follow the same rule.
  if (!record.Properties.empty()) {
    // Pairs, so repeated keys and their order survive.
    boost::json::array properties;
    // The pairs ("a", "1") and ("a", "2") become [["a","1"],["a","2"]].
    for (const auto& [key, value] : record.Properties) {
      properties.push_back(
          boost::json::array{boost::json::string(key), boost::json::string(value)});
    }
    line["properties"] = std::move(properties);
  }
  if (!record.Errors.empty()) {
    boost::json::array errors;
    for (const ErrorDescription& error : record.Errors) {
      errors.push_back(boost::json::object{{"typeName", error.TypeName},
                                           {"message", error.Message},
                                           {"stackText", error.StackText}});
    }
    line["errors"] = std::move(errors);
  }
  // Serializing escapes line breaks inside strings, so a stack text of many lines still takes one
  // line.
  return boost::json::serialize(line);
}

void JsonLinesSink::Write(const TelemetryRecord& record) {
  const std::string line = ToJsonLine(record) + "\n";
  std::lock_guard lock(mutex_);
  // A bare file name has no folder to create; a folder that already exists is no error.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path());
  // Binary mode keeps the line end a single "\n" on Windows too.
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << line;
  if (!out) throw core::PlatformError("TelemetryFileError", "Cannot append to " + file_.string());
}

}  // namespace platform::telemetry
