#pragma once

namespace platform::telemetry {

// Makes the last-resort terminate handler's report a crash record of the process's telemetry
// client, written before the process ends. Installing twice keeps one recorder.
void InstallCrashRecorder();

}  // namespace platform::telemetry
