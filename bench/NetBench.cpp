#include <benchmark/benchmark.h>

#include <memory>

#include "platform/async/Wait.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpClientHandler.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/net/testing/TestCertificateAuthority.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace {

using namespace platform::net;

// One HTTPS server with a test CA and one client whose transport trusts it, for the whole run.
struct Loopback {
  testing::TestCertificateAuthority Authority;
  testing::LoopbackServer Server{Authority.IssueServerCertificate()};
  platform::ios::tests::TempFolder Folder;
  std::shared_ptr<CurlTransport> Transport;
  std::unique_ptr<HttpClient> Client;

  Loopback() {
    Authority.WriteCertificate(Folder.Path() / "ca.pem");
    TransportOptions options;
    options.CaBundlePath = Folder.File("ca.pem");
    Transport = std::make_shared<CurlTransport>(options);
    Client = std::make_unique<HttpClient>(std::make_shared<HttpClientHandler>(Transport));
    Client->SetBaseAddress(Server.BaseUrl());
    Client->DefaultRequestHeaders().Add("Connection", "keep-alive");
    Server.Route("GET", "/ping", [](const testing::ReceivedRequest&) {
      return testing::Reply::Json(R"({"ok":true})");
    });
  }
};

// 1000 small GET requests one after the other over one kept-alive HTTPS connection.
void BM_KeptAliveHttpsGets(benchmark::State& state) {
  static Loopback loopback;
  constexpr int requestsPerRound = 1000;
  // The first request pays for the handshake; the rounds measure reuse.
  platform::async::Wait(loopback.Client->SendAsync(HttpRequest(HttpMethod::Get, "ping")));
  for (auto _ : state) {
    for (int i = 0; i < requestsPerRound; ++i) {
      const HttpResponse response =
          platform::async::Wait(loopback.Client->SendAsync(HttpRequest(HttpMethod::Get, "ping")));
      benchmark::DoNotOptimize(response.StatusCode);
    }
  }
  state.counters["requests_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * requestsPerRound, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeptAliveHttpsGets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
