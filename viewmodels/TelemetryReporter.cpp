/*
 * Starts the telemetry library when a secret is configured and turns each tracked event into a
 * detached coroutine. The coroutine waits for the start-up state, merges the caller's pairs, lays
 * the context pairs over them and hands the result to the same Telemetry instance. Failures in
 * waiting or sending end in the log.
 */
#include "viewmodels/TelemetryReporter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "platform/async/Detach.h"
#include "platform/core/Format.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/telemetry/Telemetry.h"
#include "server/BackgroundBenchmarkService.h"
#include "server/IShellStateService.h"
#include "util/ValueFormats.h"

namespace velkaro {

using platform::telemetry::TelemetryProperties;

namespace {

std::shared_ptr<platform::locator::Logger> TelemetryLog() {
  return platform::locator::Locator::Current().GetLogger<TelemetryReporter>();
}

// A key already there keeps its place and takes the new value.
void Put(TelemetryProperties& properties, std::string_view key, std::string value) {
  const auto found = std::find_if(properties.begin(), properties.end(),
                                  [key](const auto& pair) { return pair.first == key; });
  if (found != properties.end()) {
    found->second = std::move(value);
  } else {
    properties.emplace_back(std::string(key), std::move(value));
  }
}

// Rebuilds the list through Put, because the caller's list may hold a key twice: (a,1), (b,2),
// (a,3) becomes (a,3), (b,2).
TelemetryProperties Merged(TelemetryProperties given) {
  TelemetryProperties merged;
  for (auto& [key, value] : given) Put(merged, key, std::move(value));
  return merged;
}

}  // namespace

TelemetryReporter::TelemetryReporter(std::shared_ptr<IShellStateService> shellState,
                                     std::shared_ptr<BackgroundBenchmarkService> startupState,
                                     const platform::json::Configuration& configuration)
    : startupState_(std::move(startupState)), shellState_(std::move(shellState)) {
  const auto section = configuration.Section(AnalyticsSettingsSection);
  const std::optional<std::string> secret =
      section ? section->Value(AnalyticsSecretKey) : std::nullopt;
  // A missing section, a missing secret and a blank one are treated alike. Construction still
  // succeeds with both services stored.
  if (!secret || platform::core::IsBlank(*secret)) {
    TelemetryLog()->Info("No analytics secret is configured; analytics are not started here.");
    return;
  }
  using platform::telemetry::TelemetryKinds;
  platform::telemetry::Telemetry::Instance().Start(
      *secret, TelemetryKinds::Analytics | TelemetryKinds::Crashes);
}

void TelemetryReporter::TrackEvent(std::string name, TelemetryProperties properties) {
  // SendAsync catches every failure itself.
  platform::async::Detach(
      SendAsync(startupState_, shellState_, std::move(name), std::move(properties)),
      "TelemetryReporter");
}

// Static, with its arguments by value, so the coroutine owns what it uses after suspending, even
// if the reporter is gone by then.
platform::async::Task<> TelemetryReporter::SendAsync(
    std::shared_ptr<BackgroundBenchmarkService> startupState,
    std::shared_ptr<IShellStateService> shellState, std::string name,
    TelemetryProperties properties) {
  // The wait has its own try block: a failed load is logged and control goes on to the send below.
  try {
    co_await startupState->Ready().ResumeOffMain();
  } catch (...) {
    TelemetryLog()->Warn(std::current_exception(),
                         "The start-up state did not load; sending anyway.");
  }
  // User and workspace are read after the wait, so the event carries their state at sending, not
  // at the call to TrackEvent.
  try {
    TelemetryProperties sent = Merged(std::move(properties));
    // The context goes in after the caller's pairs, because the last Put of a key wins.
    Put(sent, StartupValueKey,
        platform::core::Format(DetailValueFormat, {startupState->AverageMilliseconds()}));
    // The user's name is personal data; the analytics receive it to tell users apart.
    const std::optional<std::string> userName = shellState->UserName();
    // Without a name nothing is put, so a caller's own pair of that key stays.
    if (userName && !userName->empty()) Put(sent, UserNameKey, *userName);
    const std::optional<WorkspaceInfo> workspace = shellState->Workspace();
    if (workspace && workspace->RefreshText && !workspace->RefreshText->empty()) {
      Put(sent, UserKeyKey, *workspace->RefreshText);
    }
    platform::telemetry::Telemetry::Instance().TrackEvent(std::move(name), std::move(sent));
  } catch (...) {
    TelemetryLog()->Error(std::current_exception(), "An analytics event could not be sent.");
  }
}

}  // namespace velkaro
