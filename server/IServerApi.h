/*
 * Declares the server's calls as virtual methods that return tasks of typed records, so that
 * callers depend on neither the transport nor an implementation. Some calls give a list page by
 * page, some give a whole list or record at once, some narrow their reply by a from and to text,
 * and some send a body. PagedSyncService drives several of the paged calls in a loop and relies on
 * the envelope's Items, TotalCount and PageSize to know when to stop.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"
#include "server/records/ActionEntriesReply.h"
#include "server/records/ChartReplyA.h"
#include "server/records/ChartReplyB.h"
#include "server/records/ChartReplyD.h"
#include "server/records/ChartReplyF.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord07.h"
#include "server/records/DataRecord08.h"
#include "server/records/DataRecord14.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EntriesReply.h"
#include "server/records/EventRecord.h"
#include "server/records/EventsReply.h"
#include "server/records/KeyedIntRecordA.h"
#include "server/records/KeyedIntRecordB.h"
#include "server/records/KeyedIntRecordD.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/PageEnvelope.h"
#include "server/records/PageEnvelope4.h"
#include "server/records/ParentValueList.h"
#include "server/records/RecentSeriesReply.h"
#include "server/records/RightsSet.h"
#include "server/records/StringSetRecord.h"
#include "server/records/TextKeyList.h"
#include "server/records/TextMappedRecord.h"
#include "settings/CoreRecord.h"

namespace velkaro {

// The server's REST interface. Every operation hands back the task of its request; what the
// request meets (no connection, a status outside 2xx, an unreadable reply) is that task's failure.
// Texts that are missing are left out of the request; a missing path text fails the task.
class IServerApi {
 public:
  virtual ~IServerApi() = default;

  // The HTTP client every request runs on.
  virtual std::shared_ptr<platform::net::HttpClient> Client() const = 0;

  virtual platform::async::Task<ActionEntriesReply> Operation01() = 0;
  // PagedSyncService counts pages from 1 and asks until a page is empty or holds fewer items than
  // the reply's own PageSize. Both arguments are int32_t, so swapping them still compiles.
  virtual platform::async::Task<PageEnvelope<MainEntityRecord>> Operation02(int32_t page,
                                                                            int32_t pageSize) = 0;
  // The text comes before the paging numbers; when it is none, the request goes out without it.
  virtual platform::async::Task<PageEnvelope<DataRecord14>> Operation03(
      std::optional<std::string> text, int32_t page, int32_t pageSize) = 0;
  // Chosen over the overload above by the number of arguments alone: two numbers come here, a text
  // and two numbers go there.
  virtual platform::async::Task<PageEnvelope<DataRecord14>> Operation03(int32_t page,
                                                                        int32_t pageSize) = 0;
  // Gives the same envelope as Operation02, so one paging loop serves both. The same since text
  // has to go with every page, or the pages would belong to different queries.
  virtual platform::async::Task<PageEnvelope<MainEntityRecord>> Operation05(
      int32_t page, int32_t pageSize, std::optional<std::string> since) = 0;
  // Has no paging: the whole list arrives in one reply, and a failure leaves the caller with none
  // of it.
  virtual platform::async::Task<std::vector<TextMappedRecord>> Operation06() = 0;
  // Uses another envelope type than the other paged calls, but the paging loop reads the same
  // three members from it, so these must keep their names.
  virtual platform::async::Task<PageEnvelope4<DetailRecord>> Operation07(int32_t page,
                                                                         int32_t pageSize) = 0;
  // The reply is a bare list without a total or a page size, so the loop of PagedSyncService
  // cannot run on it; a caller has only the number of items to go by.
  virtual platform::async::Task<std::vector<KeyedIntRecordA>> Operation08(int32_t page,
                                                                          int32_t pageSize) = 0;
  virtual platform::async::Task<PageEnvelope<EventRecord>> Operation09(int32_t page,
                                                                       int32_t pageSize) = 0;
  // Relates to Operation09 as Operation05 does to Operation02: the same pages, with a since text
  // added.
  virtual platform::async::Task<PageEnvelope<EventRecord>> Operation10(
      int32_t page, int32_t pageSize, std::optional<std::string> since) = 0;
  // Either end of the range can be none on its own and is then left out. Both ends have the same
  // type, so the compiler does not notice them in the wrong order.
  virtual platform::async::Task<ChartReplyF> Operation11(int32_t entity,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  virtual platform::async::Task<RecentSeriesReply> Operation12(int32_t entity,
                                                               std::optional<std::string> from,
                                                               std::optional<std::string> to) = 0;
  virtual platform::async::Task<KeyedIntRecordB> Operation13(int32_t entity) = 0;
  virtual platform::async::Task<ChartReplyB> Operation14(int32_t entity,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  // Has the same parameters and reply type as Operation14, so calling one in place of the other
  // compiles; only the name tells them apart.
  virtual platform::async::Task<ChartReplyB> Operation15(int32_t entity,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  // Shares its reply type with Operation13 and Operation17, which take the entity alone.
  virtual platform::async::Task<KeyedIntRecordB> Operation16(int32_t entity,
                                                             std::optional<std::string> key) = 0;
  virtual platform::async::Task<KeyedIntRecordB> Operation17(int32_t entity) = 0;
  virtual platform::async::Task<CoreRecord> Operation18(CoreRecord body) = 0;
  // Takes the same record type as Operation18 but gives none back, so a caller learns only whether
  // the request succeeded.
  virtual platform::async::Task<> Operation19(std::optional<std::string> id, CoreRecord body) = 0;
  virtual platform::async::Task<> Operation20(std::optional<std::string> id) = 0;
  // The number is 64 bits wide here, against 32 bits in Operation11 to Operation17; carrying it in
  // an int32_t could cut it off.
  virtual platform::async::Task<ChartReplyD> Operation21(int64_t subject,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  virtual platform::async::Task<ChartReplyD> Operation22(int64_t subject,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  // Here the entity is an int64_t, unlike the int32_t entity of Operation11.
  virtual platform::async::Task<EntriesReply> Operation23(int64_t entity,
                                                          std::optional<std::string> from,
                                                          std::optional<std::string> to) = 0;
  virtual platform::async::Task<EventsReply> Operation24(int64_t entity,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  // Gives the same reply type as Operation23 but takes a subject, not an entity; both are int64_t,
  // so a mix-up compiles.
  virtual platform::async::Task<EntriesReply> Operation25(int64_t subject,
                                                          std::optional<std::string> from,
                                                          std::optional<std::string> to) = 0;
  // Three optional texts stand side by side, so their order is the only thing that keeps the kind
  // apart from the range.
  virtual platform::async::Task<ChartReplyA> Operation26(std::optional<std::string> kind,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) = 0;
  virtual platform::async::Task<std::vector<DataRecord43>> Operation27() = 0;
  // The values come nested under their parents; PagedSyncService::DownloadFlattenedRows turns them
  // into one row per child.
  virtual platform::async::Task<ParentValueList> Operation28() = 0;
  // Gives the record type that ICurrentContextService::SetContextAsync takes.
  virtual platform::async::Task<RightsSet> Operation29() = 0;
  virtual platform::async::Task<std::vector<DataRecord07>> Operation30(
      std::optional<std::string> from, std::optional<std::string> to) = 0;
  // The list is taken by value, so a caller that is done with it can move it in.
  virtual platform::async::Task<> Operation31(std::vector<CounterRecord> body) = 0;
  virtual platform::async::Task<> Operation32(std::vector<DataRecord08> body) = 0;
  virtual platform::async::Task<TextKeyList> Operation33(std::optional<std::string> key) = 0;
  virtual platform::async::Task<StringSetRecord> Operation34() = 0;
  virtual platform::async::Task<> Operation35(int64_t number) = 0;
  virtual platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(int32_t page,
                                                                           int32_t pageSize) = 0;
  // The counterpart of the first Operation03 overload, with the text ahead of the paging numbers.
  virtual platform::async::Task<PageEnvelope<KeyedIntRecordD>> Operation36(
      std::optional<std::string> text, int32_t page, int32_t pageSize) = 0;
};

}  // namespace velkaro
