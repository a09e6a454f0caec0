#pragma once

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/TimeSpan.h"
#include "platform/ios/app/Connectivity.h"
#include "server/DeferralEventArgs.h"
#include "server/IBackgroundWorkService.h"

namespace velkaro {

// Raises WorkRequested for the background fetch, and by itself when the device regains its
// connection while the last synchronisation is older than the staleness window.
class BackgroundWorkService final : public IBackgroundWorkService {
 public:
  static const platform::core::TimeSpan StalenessWindow;

  BackgroundWorkService();

  platform::core::Event<DeferralEventArgs>& WorkRequested() override { return workRequested_; }
  platform::async::Task<> RunAsync() override;

  // Listens to the device's connectivity for as long as the service lives.
  void SubscribeConnectivity();
  // Runs the background work of the service registered for IBackgroundWorkService when the
  // connection is back and the synchronisation date is stale. Nobody need await the task: a
  // failure is reported as unhandled.
  static platform::async::Task<> OnConnectivityChanged(
      const platform::ios::ConnectivityChangedArgs& args);

 private:
  static platform::async::Task<> ReactToConnectivity(bool isConnected);

  platform::core::Event<DeferralEventArgs> workRequested_;
  platform::core::Connection connectivityChanged_;
};

}  // namespace velkaro
