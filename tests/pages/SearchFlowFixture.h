#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pages/RootFlyoutPage.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/TimeSpan.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/ui/Page.h"
#include "server/records/DataRecord14.h"
#include "server/records/KeyedIntRecordD.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/TrustedServers.h"

namespace velkaro::test {

// The pages of the command and search flows on a real root page, over the local tables, with
// the searches sent by the real client to a scripted loopback server: each search text has its
// reply, any other gets an empty page. The typing pause runs on a virtual clock.
class SearchFlowFixture : public EntityListFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new root page as the main page, with the page pushed on its detail navigation.
  void ShowOnRoot(std::shared_ptr<platform::ui::Page> page);
  std::vector<std::shared_ptr<platform::ui::Page>> Stack() const;
  // The detail's top page as a P; null when it is none.
  template <class P>
  std::shared_ptr<P> Top() const {
    return std::dynamic_pointer_cast<P>(Stack().back());
  }
  // Pops the detail's top page at once and lets what follows run.
  void PopTop();

  // The reply to the searches of the text; the empty text stands for the search without one.
  void Answer(const std::string& text, std::vector<DataRecord14> entities);
  void Answer(const std::string& text, std::vector<KeyedIntRecordD> keys);
  // The searches of the text fail on the server.
  void Fail(const std::string& text);
  // Lets the typing pause pass, then waits until the view model is no longer busy.
  template <class ViewModel>
  void Searched(const ViewModel& viewModel) {
    clock->Advance(platform::core::TimeSpan::FromSeconds(1));
    RunUntil([&] { return !viewModel.IsRefreshing.Get(); });
  }
  // The text of each search sent, in order; none for a search without text.
  std::vector<std::optional<std::string>> Searches() const;

  std::shared_ptr<platform::async::VirtualClock> clock;
  testing::TrustedServers trusted;
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
  std::shared_ptr<RootFlyoutPage> root;

 private:
  std::mutex mutex_;
  std::map<std::string, platform::net::testing::Reply> replies_;
};

}  // namespace velkaro::test
