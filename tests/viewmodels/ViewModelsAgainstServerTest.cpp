/*
 * Runs view models through the real HTTP client against servers in this process, so that requests,
 * parsing, caching and storage are checked together. The first fixture uses the development server
 * and covers charts and history; the second scripts a loopback server for the event key operations
 * and looks at the requests it received. Both register a client provider in the locator before a
 * test creates its view models. Tests then call the local Settle, which pumps the main loop on the
 * test's own thread, before they read any result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Color.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/render/PlotImage.h"
#include "server/ApiHttpClient.h"
#include "server/ServerApiClientStub.h"
#include "server/ServerApiRoutes.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerFixture.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "tests/viewmodels/ChartMembers.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "util/SharedHelpers.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/EntityListViewModelB.h"
#include "viewmodels/EntityListViewModelF.h"
#include "viewmodels/PeriodCountViewModel.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::MainLoop;
using platform::locator::Locator;
using platform::net::testing::Reply;

// The checks, a millisecond apart, that must find the main loop idle and the commands done.
constexpr int SettledChecks = 10;

// Returns void because ASSERT_LT needs it. A timeout leaves only this function, so the calling
// test goes on with its own checks after the failure is recorded.
void Settle(std::initializer_list<std::shared_ptr<platform::rx::ICommand>> commands) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto busy = [&] {
    for (const auto& command : commands) {
      if (!command->CanExecute({})) return true;
    }
    return false;
  };
  // An execution's end is posted to the main loop just after it stops counting as running, and
  // on a busy machine that thread may pause in between: the loop must be seen idle with the
  // commands done for some milliseconds in a row.
  for (int quiet = 0; quiet < SettledChecks;) {
    // The commands are read before the loop runs, so a round counts only if they were done already
    // and the loop then had nothing to do. Any work sets the count back: after seven quiet rounds,
    // one posted action means ten more are needed. RunUntilIdle stands first in the condition so
    // that the loop is pumped even while a command is busy.
    const bool done = !busy();
    quiet = MainLoop::Instance().RunUntilIdle() == 0 && done ? quiet + 1 : 0;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the view model did not settle";
    // Gives the pool threads time to post, so that the ten rounds span at least about ten
    // milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The view models on the app's real client, against the development server in this process.
class ViewModelsAgainstServerTest : public testing::DevServerFixture {
 protected:
  void SetUp() override {
    DevServerFixture::SetUp();
    platform::locator::LogManager::Instance()->SetSink(logs);
    Locator::Current().RegisterConstant<IServerApiClientProvider>(serverProvider);
  }
  void TearDown() override {
    // Queued actions may still use the locator and the log, so they run before both are reset; the
    // base fixture goes last, as it came first in SetUp.
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
    DevServerFixture::TearDown();
  }

  // Keeps the shared handler's lines too, so a single failed command shows up as two records.
  std::vector<platform::locator::LogRecord> Errors() const {
    std::vector<platform::locator::LogRecord> errors;
    for (const auto& record : logs->Records()) {
      if (record.Level == platform::locator::LogLevel::Error) errors.push_back(record);
    }
    return errors;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
};

TEST_F(ViewModelsAgainstServerTest, EveryChartMemberReadsItsReplyAndServesItAgainFromTheCache) {
  // Entities and subjects count up separately, from 11 and from 1001, so no member meets an id
  // that an earlier member of its kind has already put in the cache.
  int32_t entity = 11;
  int64_t subject = 1001;
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const int32_t id = member.OfSubject ? static_cast<int32_t>(subject++) : entity++;
    const auto first = member.Make(id);
    // Nothing here executes the commands; the wait is for the work that making the member has set
    // off.
    Settle({first->Load(), first->Refresh()});
    ASSERT_NE(first->Data(), nullptr);
    EXPECT_GT(first->DrawnPoints(), 0u);
    EXPECT_EQ(first->CachedPoints(), first->DrawnPoints());

    // Taken once the first model has settled, so that any request counted later can only come from
    // the second.
    const size_t requests = server->Loopback().RequestCount();
    const auto second = member.Make(id);
    Settle({second->Load(), second->Refresh()});
    EXPECT_EQ(server->Loopback().RequestCount(), requests) << "the entry served, markers too";
    EXPECT_EQ(second->DrawnPoints(), first->DrawnPoints());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ViewModelsAgainstServerTest, AnUnreadableReplyFailsTheRefreshAndChangesNothing) {
  const auto model = EntityListViewModelB::Create(MakeEntity(21));
  // The first load and refresh must end before the bad reply is queued, or one of them could
  // consume it.
  Settle({model->LoadCommand(), model->RefreshCommand()});
  const auto data = model->Data.Get();
  ASSERT_NE(data, nullptr);

  // The JSON breaks off after "Time":, so the request itself succeeds and the failure arises in
  // reading the body.
  server->Loopback().Enqueue("GET", "/velkaro.api/entities/21/shares",
                             Reply::Json(R"({"Items": [{"Time": )"));
  model->RefreshCommand()->Execute({});
  Settle({model->LoadCommand(), model->RefreshCommand()});
  // The two error lines may come after the commands count as done, so the loop is pumped until
  // both are there or 30 seconds have passed. A timeout is not reported here but by the count
  // check below.
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       Errors().size() < 2 && std::chrono::steady_clock::now() < deadline;) {
    MainLoop::Instance().RunUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The model must still hold the very object it had before, not a reloaded equal one.
  EXPECT_EQ(model->Data.Get(), data);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 2u) << "the command's line and the shared handler's";
  EXPECT_EQ(errors[0].Text, EntityListViewModelB::RefreshErrorText);
  EXPECT_NE(errors[0].ErrorType.find("UnreadableReplyError"), std::string::npos);
  EXPECT_EQ(errors[1].Text, SharedHelpers::HandleErrorLogText);

  // A second model of the same entity shows what the cache holds; a failed refresh that had
  // cleared or overwritten the entry would change the item count.
  const auto again = EntityListViewModelB::Create(MakeEntity(21));
  Settle({again->LoadCommand()});
  EXPECT_EQ(again->Data.Get()->Items.size(), data->Items.size()) << "the entry stays";
}

TEST_F(ViewModelsAgainstServerTest, ThePeriodCountShowsTheRecordsHistoryInLocalTime) {
  const auto model = PeriodCountViewModel::Create();
  // Setting the record is what brings the load about; no command is executed here.
  model->Record.Set(MakeEntity(4));
  Settle({model->LoadCommand()});
  EXPECT_TRUE(Errors().empty());
  // Without this check an empty history would let the loop below pass with nothing examined.
  ASSERT_FALSE(model->EventData()->IsEmpty());
  for (const StatusEntryRecord& entry : *model->EventData()) {
    EXPECT_EQ(entry.Date.Kind(), platform::core::DateTimeKind::Local);
  }
}

TEST_F(ViewModelsAgainstServerTest, TheTemperatureChartIsDrawnWithItsSeriesAndMarkers) {
  const auto model = EntityListViewModelF::Create(MakeEntity(7));
  Settle({model->LoadCommand(), model->RefreshCommand()});
  const auto& chart = *model->Chart();
  ASSERT_FALSE(chart.FirstSeries()->Points().empty());
  ASSERT_FALSE(chart.SecondSeries()->Points().empty());
  ASSERT_FALSE(chart.Markers().empty());
  EXPECT_EQ(chart.OverlayText(), std::nullopt);

  platform::ios::tests::TempFolder folder;
  const std::string file = folder.File("temperature.png");
  platform::render::RenderPlotToPng(*chart.Model(), 1000, 600, file);
  // A rough bound that only rules out an empty or stub file; the pixel counts below check the
  // drawing itself.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  const auto image = platform::render::RenderPlot(*chart.Model(), 1000, 600);
  const auto count = [&](platform::core::Color colour) {
    int found = 0;
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        const auto pixel = image.PixelAt(x, y);
        // The sum of the three channel differences must stay below 30, which lets slightly blended
        // line edges count: differences of 10, 10 and 9 make 29 and match, three of 10 make 30 and
        // do not.
        const int distance = std::abs(pixel.RedByte() - colour.RedByte()) +
                             std::abs(pixel.GreenByte() - colour.GreenByte()) +
                             std::abs(pixel.BlueByte() - colour.BlueByte());
        if (distance < 30) {
          ++found;
        }
      }
    }
    return found;
  };
  // Of the 600,000 pixels more than 100 must match, so a few stray ones from text or markers are
  // not enough.
  EXPECT_GT(count(chart.FirstSeries()->Color()), 100) << "the first series is drawn";
  EXPECT_GT(count(chart.SecondSeries()->Color()), 100) << "the second series is drawn";
}

// The event key operations against a server that keeps what it was sent.
class EventKeyAgainstServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    for (const char* method : {"POST", "DELETE"}) {
      // Answers with the entity number taken from the path, so a call for 9001 gets
      // {"Number1":9001} and the reply agrees with the request.
      server->Route(method, "/velkaro.api/entities/{entity}/eventkey",
                    [](const platform::net::testing::ReceivedRequest& request) {
                      return Reply::Json(R"({"Number1":)" + request.PathValues.at("entity") + "}");
                    });
    }
    // Only the provider is a fake; the stub, the HTTP client and the handler beneath it are the
    // real ones, so the key is encoded as in the app.
    const auto api = std::make_shared<ServerApiClientStub>(
        ApiHttpClient::Make(std::make_shared<platform::net::HttpClientHandler>(),
                            server->BaseUrl() + "/velkaro.api"),
        ApiHttpClient::Builder(ServerApiOperations()));
    Locator::Current().RegisterConstant<IServerApiClientProvider>(
        std::make_shared<testing::FakeServerApiClientProvider>(api));
  }
  void TearDown() override {
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    trusted.DropConnections();
  }

  // Declared before the server, which is made from it; members are destroyed in reverse order, so
  // the server goes first.
  testing::TrustedServers trusted;
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
};

TEST_F(EventKeyAgainstServerTest, TheKeyTravelsAsAnEncodedValueAndIsStoredAsABoundOne) {
  // Each special character would show a mistake: an unencoded & would start a second query
  // parameter, # would cut the query short, and the quote would end a literal pasted into SQL
  // text.
  const std::string key = "K 7'; DROP TABLE MainEntityRecord; --&number=1#";
  auto row = *MakeEntity(9001);
  // An earlier value makes the assignment visible as a change of the stored row.
  row.Ref4 = "old";
  LocalDatabase::Connection().InsertOrReplace(row);

  const auto assign = AssignEventKeyViewModel::Create();
  assign->SetEntityNumber(9001);
  assign->KeyText.Set(key);
  assign->SubmitCommand()->Execute({});
  Settle({assign->SubmitCommand()});
  ASSERT_EQ(assign->Succeeded.Get(), true);
  EXPECT_EQ(LocalDatabase::Connection().Get<MainEntityRecord>(9001).Ref4, key);

  const auto remove = RemoveEventKeyViewModel::Create();
  remove->SetEntityNumber(9001);
  remove->SubmitCommand()->Execute({});
  Settle({remove->SubmitCommand()});
  ASSERT_EQ(remove->Succeeded.Get(), true);
  // Removal leaves no value at all, which differs from an empty string.
  EXPECT_EQ(LocalDatabase::Connection().Get<MainEntityRecord>(9001).Ref4, std::nullopt);

  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Method, "POST");
  EXPECT_EQ(requests[0].Path, "/velkaro.api/entities/9001/eventkey");
  // One pair only: the & and = inside the key have not split it, and the next check finds it
  // decoded to the exact text.
  ASSERT_EQ(requests[0].Query.size(), 1u);
  EXPECT_EQ(requests[0].Query[0], (std::pair<std::string, std::string>{"key", key}));
  EXPECT_EQ(requests[1].Method, "DELETE");
  EXPECT_EQ(requests[1].Path, "/velkaro.api/entities/9001/eventkey");
}

}  // namespace
}  // namespace velkaro::test
