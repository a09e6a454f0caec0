/*
 * Measures how fast entities arrive from a server in the same process, once through the whole
 * client and once as decoding alone. Both benchmarks use one fixture, built on first use and
 * outside the timed loops, with the same number of entities. Their rates can therefore be
 * compared: the gap between them is what the requests, the transport and the server add to
 * decoding.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/ILogSink.h"
#include "platform/locator/LogManager.h"
#include "platform/net/HttpClient.h"
#include "server/AuxApiClientProvider.h"
#include "server/PagedSyncService.h"
#include "server/ServerApiClientProvider.h"
#include "server/ServerJsonSettings.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TokenShellState.h"
#include "tests/support/TrustedServers.h"
#include "tools/devserver/DevServer.h"

namespace {

using namespace velkaro;

// The lines of the server and of the download are not what is measured.
class Silent final : public platform::locator::ILogSink {
 public:
  void Write(const platform::locator::LogRecord&) override {}
};

// A development server of 20 000 entities in this process, the app's authenticated client on
// it, and the page bodies of the entity download fetched once.
struct Served {
  static constexpr int32_t Entities = 20000;

  testing::TrustedServers Trusted;
  std::unique_ptr<devserver::DevServer> Server;
  std::shared_ptr<ServerApiClientProvider> Provider;
  std::vector<std::string> PageBodies;

  Served() {
    // Set before the server is created, so that its start-up lines are dropped too.
    platform::locator::LogManager::Instance()->SetSink(std::make_shared<Silent>());
    devserver::DevServerOptions options;
    options.Records = Entities;
    options.ReferenceTime =
        platform::core::DateTime(2024, 6, 3, 12, 0, 0, 0, platform::core::DateTimeKind::Utc);
    options.Users.Add("bench:bench");
    Server = std::make_unique<devserver::DevServer>(options);
    // The certificate comes from the running server and has to be trusted before the first HTTPS
    // request below.
    Trusted.Trust(Server->CaCertificatePem());
    const auto environment = std::make_shared<testing::FakeApiEnvironment>(Server->BaseUrl());
    const auto shellState = std::make_shared<testing::TokenShellState>(
        std::make_shared<AuxApiClientProvider>(environment), "bench", "bench");
    Provider = std::make_shared<ServerApiClientProvider>(environment, shellState);

    // Warms the server's page cache and keeps the bodies as they travel.
    const auto api = platform::async::Wait(Provider->GetClientAsync());
    const std::string token = platform::async::Wait(shellState->GetAccessTokenAsync());
    platform::net::HttpClient raw;
    // The extra page takes the remainder of the division. With a page size of 300, 20000 / 300 + 1
    // gives 67 pages, the last holding 200 entities; with 500 it gives 41, the last one empty and
    // adding nothing to the count.
    for (int page = 1; page <= Entities / PagedSyncService::PageSize + 1; ++page) {
      platform::net::HttpRequest request(
          platform::net::HttpMethod::Get,
          Server->BaseUrl() + "/entities?page=" + std::to_string(page) +
              "&pageSize=" + std::to_string(PagedSyncService::PageSize));
      request.Headers().Add("Authorization", "Bearer " + token);
      PageBodies.push_back(platform::async::Wait(raw.SendAsync(std::move(request))).Body);
    }
  }
};

Served& Shared() {
  // Built by whichever benchmark runs first and kept until the program exits, so a filtered run of
  // either one still finds its data.
  static Served served;
  return served;
}

// DownloadAllPagesA through the client, its handler and HTTPS, decoding included.
void BM_DownloadAllPagesA(benchmark::State& state) {
  Served& served = Shared();
  const auto api = platform::async::Wait(served.Provider->GetClientAsync());
  for (auto _ : state) {
    const auto entities = platform::async::Wait(PagedSyncService::DownloadAllPagesA(api));
    // A short download would look fast, so a wrong count marks the run as failed instead of
    // reporting its rate.
    if (entities.size() != Served::Entities) state.SkipWithError("The download is incomplete.");
    benchmark::DoNotOptimize(entities.data());
  }
  // The total is divided by the elapsed time: 10 iterations in 2 seconds give 200000 / 2 = 100000
  // entities per second.
  state.counters["entities_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Served::Entities, benchmark::Counter::kIsRate);
}
// Wall-clock time, because this thread's CPU time would leave out the waiting for replies.
BENCHMARK(BM_DownloadAllPagesA)->Unit(benchmark::kMillisecond)->UseRealTime();

// Decoding the same page bodies with the same serializer, and nothing else.
void BM_DecodePagesOnly(benchmark::State& state) {
  Served& served = Shared();
  // Made once outside the loop, so that setting up the serializer is not timed.
  const platform::json::JsonSerializer json(ServerJsonSettings());
  for (auto _ : state) {
    size_t count = 0;
    for (const std::string& body : served.PageBodies) {
      // The whole envelope is decoded into records and freed within the iteration; only the number
      // of items is kept.
      count += json.Deserialize<PageEnvelope<MainEntityRecord>>(body).Items.size();
    }
    if (count != Served::Entities) state.SkipWithError("The pages are incomplete.");
    benchmark::DoNotOptimize(count);
  }
  state.counters["entities_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Served::Entities, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePagesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
