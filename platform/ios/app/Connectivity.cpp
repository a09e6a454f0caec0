/*
 * Holds the process-wide connection flag, which starts as connected, and announces its changes.
 */
#include "platform/ios/app/Connectivity.h"

namespace platform::ios {

Connectivity& Connectivity::Current() {
  static Connectivity connectivity;
  return connectivity;
}

void Connectivity::SetConnected(bool connected) {
  // The exchange reads and writes in one step: when two threads both switch from true to false,
  // just one sees the old value and raises the event.
  if (connected_.exchange(connected) == connected) return;
  changed_.Raise(ConnectivityChangedArgs{connected});
}

}  // namespace platform::ios
