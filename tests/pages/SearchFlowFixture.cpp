/*
 * Runs search pages against the real API client and a loopback server whose replies are looked up
 * by search text. SetUp installs the clock, the routes and the client; a test then scripts replies
 * with Answer or Fail, puts its page up with ShowOnRoot and can read back what was sent through
 * Searches. The route handler and the test share replies_, so each access holds mutex_. Stack and
 * PopTop go through root, which is null until ShowOnRoot has run.
 */
#include "tests/pages/SearchFlowFixture.h"

#include <utility>

#include "platform/json/JsonSerializer.h"
#include "platform/locator/Locator.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/ui/Navigation.h"
#include "server/ApiHttpClient.h"
#include "server/ICurrentContextService.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"
#include "server/records/PageEnvelope.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/QueryValues.h"

namespace velkaro::test {

namespace net = platform::net::testing;
using platform::locator::Locator;

namespace {

template <class Item>
net::Reply PageOf(std::vector<Item> items) {
  // The total is read here, before the items are moved into the page. It counts all items given,
  // so a hundred of them report 100 and still come in one reply beside a page size of 10.
  PageEnvelope<Item> page{
      .TotalCount = static_cast<int32_t>(items.size()), .Page = 1, .PageSize = 10};
  page.Items = std::move(items);
  return net::Reply::Json(platform::json::JsonSerializer::Default()->Serialize(page));
}

}  // namespace

void SearchFlowFixture::SetUp() {
  EntityListFixture::SetUp();
  // In place before a test makes its page, so the typing pause passes only when the test advances
  // the clock.
  clock = platform::async::VirtualClock::Install();
  // The root page's menu shows the account.
  Locator::Current().RegisterConstant<IShellStateService>(
      std::make_shared<testing::FakeShellState>());
  // All four paths share one handler and one table: a reply scripted for a text answers entity and
  // key searches alike.
  for (const char* path : {"/velkaro.api/entities/search", "/velkaro.api/entities/numbers",
                           "/velkaro.api/keys/search", "/velkaro.api/keys"}) {
    server->Route("GET", path, [this](const net::ReceivedRequest& request) {
      // Stays empty when the request has no text parameter, which is how such a search finds the
      // reply kept under the empty text.
      std::string text;
      for (const auto& [name, value] : request.Query) {
        if (name == "text") text = value;
      }
      std::lock_guard lock(mutex_);
      const auto reply = replies_.find(text);
      return reply != replies_.end() ? reply->second : PageOf(std::vector<DataRecord14>());
    });
  }
  // The base address ends in the same prefix the routes above begin with; the two have to change
  // together.
  const auto api = std::make_shared<ServerApiClientStub>(
      ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(),
                          server->BaseUrl() + "/velkaro.api"),
      ApiHttpClient::Builder(ServerApiOperations()));
  Locator::Current().RegisterConstant<IServerApiClientProvider>(
      std::make_shared<testing::FakeServerApiClientProvider>(api));
}

// The order matters: the root and the main page go while the services and the clock are still in
// place, the clock is taken out after the base teardown, and the connections are dropped last.
void SearchFlowFixture::TearDown() {
  root.reset();
  application.SetMainPage(nullptr);
  EntityListFixture::TearDown();
  platform::core::SetCurrentClock(nullptr);
  trusted.DropConnections();
}

// The root is shown before the page is pushed, so the page arrives on a navigation already on
// screen. The stack then holds the dashboard with the page on top.
void SearchFlowFixture::ShowOnRoot(std::shared_ptr<platform::ui::Page> page) {
  root = RootFlyoutPage::Create(Locator::Current().GetService<ICurrentContextService>());
  Show(root);
  (void)root->DetailNavigation().StackNavigation().Push(std::move(page), false);
  Settle();
}

std::vector<std::shared_ptr<platform::ui::Page>> SearchFlowFixture::Stack() const {
  return root->DetailNavigation().StackNavigation().NavigationStack();
}

void SearchFlowFixture::PopTop() {
  (void)root->DetailNavigation().StackNavigation().Pop(false);
  Settle();
}

// A later call for the same text replaces the earlier reply, a failure set by Fail included.
void SearchFlowFixture::Answer(const std::string& text, std::vector<DataRecord14> entities) {
  std::lock_guard lock(mutex_);
  replies_[text] = PageOf(std::move(entities));
}

void SearchFlowFixture::Answer(const std::string& text, std::vector<KeyedIntRecordD> keys) {
  std::lock_guard lock(mutex_);
  replies_[text] = PageOf(std::move(keys));
}

void SearchFlowFixture::Fail(const std::string& text) {
  std::lock_guard lock(mutex_);
  replies_[text] = net::Reply::Plain(500, "down");
}

// Taken from the requests the server received, so searches without a scripted reply are listed
// too.
std::vector<std::optional<std::string>> SearchFlowFixture::Searches() const {
  return testing::QueryValues(*server, "text");
}

}  // namespace velkaro::test
