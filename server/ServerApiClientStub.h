/*
 * Turns typed C++ calls into requests to the server's REST API and hands each reply back through a
 * Task. The signatures mirror the descriptions in ServerApiOperations(): the same names, parameter
 * types in the same order, and reply types. A change to a signature therefore needs the matching
 * change in IServerApi and in that table. Methods that return Task<> belong to descriptions
 * without a reply type, so awaiting them tells only that the request ended or failed.
 */
#pragma once

#include <memory>

#include "platform/net/RequestBuilder.h"
#include "platform/net/RestClient.h"
#include "server/IServerApi.h"

namespace velkaro {

// The client of IServerApi: each operation asks the request builder for the function its name
// and parameter types describe and runs it on Client().
class ServerApiClientStub final : public platform::net::RestClient, public IServerApi {
 public:
  // Both arguments are shared pointers, so one HTTP client and one builder can serve several
  // stubs. The builder is const here, as a stub only looks functions up in it.
  ServerApiClientStub(std::shared_ptr<platform::net::HttpClient> client,
                      std::shared_ptr<const platform::net::RequestBuilder> requestBuilder);

  // Gives a shared pointer by value, so a caller that holds it keeps the client alive even after
  // the stub is gone.
  std::shared_ptr<platform::net::HttpClient> Client() const override;

  platform::async::Task<ActionEntriesReply> Operation01() override;
  platform::async::Task<PageEnvelope<MainEntityRecord>> Operation02(int32_t page,
                                                                    int32_t pageSize) override;
  // The leading text selects this overload and with it the path entities/search. Without it, the
  // two-integer overload below goes to entities/numbers, which is a different route and not a
  // search with an empty text.
  platform::async::Task<PageEnvelope<DataRecord14>> Operation03(std::optional<std::string> text,
                                                                int32_t page,
                                                                int32_t pageSize) override;
  platform::async::Task<PageEnvelope<DataRecord14>> Operation03(int32_t page,
                                                                int32_t pageSize) override;
  platform::async::Task<PageEnvelope<MainEntityRecord>> Operation05(
      int32_t page, int32_t pageSize, std::optional<std::string> since) override;
  platform::async::Task<std::vector<TextMappedRecord>> Operation06() override;
  platform::async::Task<PageEnvelope4<DetailRecord>> Operation07(int32_t page,
                                                                 int32_t pageSize) override;
  // The reply is a bare list and not a page envelope, so nothing but the items comes back to a
  // caller that pages through it.
  platform::async::Task<std::vector<KeyedIntRecordA>> Operation08(int32_t page,
                                                                  int32_t pageSize) override;
  platform::async::Task<PageEnvelope<EventRecord>> Operation09(int32_t page,
                                                               int32_t pageSize) override;
  platform::async::Task<PageEnvelope<EventRecord>> Operation10(
      int32_t page, int32_t pageSize, std::optional<std::string> since) override;
  // The bounds are plain texts here and in the route's query, so the caller must format them
  // before the call.
  platform::async::Task<ChartReplyF> Operation11(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<RecentSeriesReply> Operation12(int32_t entity,
                                                       std::optional<std::string> from,
                                                       std::optional<std::string> to) override;
  platform::async::Task<KeyedIntRecordB> Operation13(int32_t entity) override;
  platform::async::Task<ChartReplyB> Operation14(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<ChartReplyB> Operation15(int32_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  // Shares its path with Operation13. The verb alone tells them apart: Post here with a key in the
  // query, Delete there without one.
  platform::async::Task<KeyedIntRecordB> Operation16(int32_t entity,
                                                     std::optional<std::string> key) override;
  platform::async::Task<KeyedIntRecordB> Operation17(int32_t entity) override;
  platform::async::Task<CoreRecord> Operation18(CoreRecord body) override;
  // The id fills the path and the record is the JSON body. Operation18 has no id to fill in and
  // gives a CoreRecord back, while this one gives nothing.
  platform::async::Task<> Operation19(std::optional<std::string> id, CoreRecord body) override;
  platform::async::Task<> Operation20(std::optional<std::string> id) override;
  platform::async::Task<ChartReplyD> Operation21(int64_t subject, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<ChartReplyD> Operation22(int64_t subject, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  // The entity is 64 bits wide here and in Operation24, but 32 bits in Operation11 to Operation17.
  // The route declares the same width, and the parameter types take part in finding the function.
  platform::async::Task<EntriesReply> Operation23(int64_t entity, std::optional<std::string> from,
                                                  std::optional<std::string> to) override;
  platform::async::Task<EventsReply> Operation24(int64_t entity, std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<EntriesReply> Operation25(int64_t subject, std::optional<std::string> from,
                                                  std::optional<std::string> to) override;
  platform::async::Task<ChartReplyA> Operation26(std::optional<std::string> kind,
                                                 std::optional<std::string> from,
                                                 std::optional<std::string> to) override;
  platform::async::Task<std::vector<DataRecord43>> Operation27() override;
  platform::async::Task<ParentValueList> Operation28() override;
  platform::async::Task<RightsSet> Operation29() override;
  platform::async::Task<std::vector<DataRecord07>> Operation30(
      std::optional<std::string> from, std::optional<std::string> to) override;
  // The list is taken by value, so the caller's own list need not outlive the request.
  platform::async::Task<> Operation31(std::vector<CounterRecord> body) override;
  platform::async::Task<> Operation32(std::vector<DataRecord08> body) override;
  platform::async::Task<TextKeyList> Operation33(std::optional<std::string> key) override;
  platform::async::Task<StringSetRecord> Operation34() override;
  platform::async::Task<> Operation35(int64_t number) override;
  platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(int32_t page,
                                                                   int32_t pageSize) override;
  // As with Operation03, the text decides the route: keys/search here, plain keys for the overload
  // above.
  platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(std::optional<std::string> text,
                                                                   int32_t page,
                                                                   int32_t pageSize) override;
};

}  // namespace velkaro
