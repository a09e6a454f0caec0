#include "platform/telemetry/CrashRecorder.h"

#include <mutex>

#include "platform/async/UnhandledError.h"
#include "platform/telemetry/Telemetry.h"

namespace platform::telemetry {

void InstallCrashRecorder() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    async::UnhandledError().Add([](const async::UnhandledErrorArgs& args) {
      // The terminate reporter's sender; any other failure goes on living and is queued as usual.
      if (args.Sender == "terminate") Telemetry::Instance().RecordCrash(args.Error);
    });
  });
}

}  // namespace platform::telemetry
