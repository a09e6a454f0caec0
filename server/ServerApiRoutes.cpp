/*
 * Builds the tables that describe the server's requests as data, from which clients make calls and
 * the development server answers them. Each entry starts with a name, verb and relative path, and
 * chained calls then add the parameters, body and reply type. Entries of the main table pass
 * through one helper that adds the bearer scheme, while the token request is built without it. The
 * tables are created anew on each call and share no state, so a caller that needs one repeatedly
 * should keep it. Chained parameters follow the order of the client method's parameters, with a
 * JSON body last.
 */
#include "server/ServerApiRoutes.h"

#include <cstdint>
#include <string>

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
#include "server/records/TokenReply.h"
#include "settings/CoreRecord.h"

namespace velkaro {

using platform::net::HttpMethod;
using platform::net::OperationDescription;

namespace {

// Starts an entry of the main table, so that no entry there has to repeat the authorization. It
// returns the description by value, and the caller chains Path, Query, JsonBody and Returns onto
// that temporary, which lives until the table has been built. A new operation that needs the token
// should start here too, as one constructed directly would carry no scheme.
OperationDescription Authorized(std::string name, HttpMethod method, std::string path) {
  // The texts arrive by value and are moved on, so neither name nor path may be read after this
  // line.
  OperationDescription operation(std::move(name), method, std::move(path));
  // Sets only the scheme. The token itself is not part of the description, so the table can be
  // built before anybody has signed in.
  operation.Authorization("Bearer");
  return operation;
}

}  // namespace

// Overloads of one name have paths of their own, so each request names its operation. The
// page-and-size downloads ask for their page size and take no more items; the searches show the
// page they get.
std::vector<OperationDescription> ServerApiOperations() {
  // A name in braces must match a Path entry: entity 7 in Operation11 gives entities/7/series,
  // with from and to in the query. Some paths occur twice and differ only by verb, such as
  // registrations/{id} with Put and Delete. The fixed paths entities/search, entities/numbers and
  // entities/changes have two segments, while those with {entity} have three, so they cannot be
  // confused; a new Get on entities/{entity} alone would end that. Entries without Returns, such
  // as Operation35, correspond to client methods that return Task<>.
  return {
      Authorized("Operation01", HttpMethod::Get, "workspaces").Returns<ActionEntriesReply>(),
      Authorized("Operation02", HttpMethod::Get, "entities")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Returns<PageEnvelope<MainEntityRecord>>(),
      Authorized("Operation03", HttpMethod::Get, "entities/search")
          .Query<std::string>("text")
          .Query<int32_t>("page")
          .Query<int32_t>("pageSize")
          .Returns<PageEnvelope<DataRecord14>>(),
      Authorized("Operation03", HttpMethod::Get, "entities/numbers")
          .Query<int32_t>("page")
          .Query<int32_t>("pageSize")
          .Returns<PageEnvelope<DataRecord14>>(),
      Authorized("Operation05", HttpMethod::Get, "entities/changes")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Query<std::string>("since")
          .Returns<PageEnvelope<MainEntityRecord>>(),
      Authorized("Operation06", HttpMethod::Get, "subjects/labels")
          .Returns<std::vector<TextMappedRecord>>(),
      Authorized("Operation07", HttpMethod::Get, "details")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Returns<PageEnvelope4<DetailRecord>>(),
      Authorized("Operation08", HttpMethod::Get, "counts")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Returns<std::vector<KeyedIntRecordA>>(),
      Authorized("Operation09", HttpMethod::Get, "events")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Returns<PageEnvelope<EventRecord>>(),
      Authorized("Operation10", HttpMethod::Get, "events/changes")
          .Query<int32_t>("page")
          .PageSize("pageSize")
          .Query<std::string>("since")
          .Returns<PageEnvelope<EventRecord>>(),
      Authorized("Operation11", HttpMethod::Get, "entities/{entity}/series")
          .Path<int32_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyF>(),
      Authorized("Operation12", HttpMethod::Get, "entities/{entity}/recent")
          .Path<int32_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<RecentSeriesReply>(),
      Authorized("Operation13", HttpMethod::Delete, "entities/{entity}/eventkey")
          .Path<int32_t>("entity")
          .Returns<KeyedIntRecordB>(),
      Authorized("Operation14", HttpMethod::Get, "entities/{entity}/shares")
          .Path<int32_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyB>(),
      Authorized("Operation15", HttpMethod::Get, "entities/{entity}/levels")
          .Path<int32_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyB>(),
      Authorized("Operation16", HttpMethod::Post, "entities/{entity}/eventkey")
          .Path<int32_t>("entity")
          .Query<std::string>("key")
          .Returns<KeyedIntRecordB>(),
      Authorized("Operation17", HttpMethod::Post, "entities/{entity}/refresh")
          .Path<int32_t>("entity")
          .Returns<KeyedIntRecordB>(),
      Authorized("Operation18", HttpMethod::Post, "registrations")
          .JsonBody<CoreRecord>()
          .Returns<CoreRecord>(),
      Authorized("Operation19", HttpMethod::Put, "registrations/{id}")
          .Path<std::string>("id")
          .JsonBody<CoreRecord>(),
      Authorized("Operation20", HttpMethod::Delete, "registrations/{id}").Path<std::string>("id"),
      Authorized("Operation21", HttpMethod::Get, "subjects/{subject}/measurements")
          .Path<int64_t>("subject")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyD>(),
      Authorized("Operation22", HttpMethod::Get, "subjects/{subject}/trend")
          .Path<int64_t>("subject")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyD>(),
      Authorized("Operation23", HttpMethod::Get, "entities/{entity}/entries")
          .Path<int64_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<EntriesReply>(),
      Authorized("Operation24", HttpMethod::Get, "entities/{entity}/statuses")
          .Path<int64_t>("entity")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<EventsReply>(),
      Authorized("Operation25", HttpMethod::Get, "subjects/{subject}/entries")
          .Path<int64_t>("subject")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<EntriesReply>(),
      Authorized("Operation26", HttpMethod::Get, "charts/distribution")
          .Query<std::string>("kind")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<ChartReplyA>(),
      Authorized("Operation27", HttpMethod::Get, "subjects").Returns<std::vector<DataRecord43>>(),
      Authorized("Operation28", HttpMethod::Get, "parameters").Returns<ParentValueList>(),
      Authorized("Operation29", HttpMethod::Get, "rights").Returns<RightsSet>(),
      Authorized("Operation30", HttpMethod::Get, "window")
          .Query<std::string>("from")
          .Query<std::string>("to")
          .Returns<std::vector<DataRecord07>>(),
      Authorized("Operation31", HttpMethod::Post, "counters")
          .JsonBody<std::vector<CounterRecord>>(),
      Authorized("Operation32", HttpMethod::Post, "records").JsonBody<std::vector<DataRecord08>>(),
      Authorized("Operation33", HttpMethod::Get, "texts/{key}")
          .Path<std::string>("key")
          .Returns<TextKeyList>(),
      Authorized("Operation34", HttpMethod::Get, "strings").Returns<StringSetRecord>(),
      Authorized("Operation35", HttpMethod::Delete, "items/{number}").Path<int64_t>("number"),
      Authorized("Operation36", HttpMethod::Get, "keys")
          .Query<int32_t>("page")
          .Query<int32_t>("pageSize")
          .Returns<PageEnvelope<KeyedIntRecordD>>(),
      Authorized("Operation36", HttpMethod::Get, "keys/search")
          .Query<std::string>("text")
          .Query<int32_t>("page")
          .Query<int32_t>("pageSize")
          .Returns<PageEnvelope<KeyedIntRecordD>>(),
  };
}

// Describes the request that obtains the access token. It bypasses Authorized because a request
// that fetches the token cannot wait for one: ShellStateService would have to ask itself for a
// token in order to get a token. The table is kept apart from ServerApiOperations(), so a client
// built from that one does not offer this request.
std::vector<OperationDescription> AuxApiOperations() {
  // The body is a form and not JSON, and unlike JsonBody the call names no type for it. The reply
  // type matters to ShellStateService, which rejects a reply without an access token and derives
  // the stored entry's lifetime from ExpiresIn.
  return {OperationDescription("AuxOperation", HttpMethod::Post, "token")
              .FormBody()
              .Returns<TokenReply>()};
}

}  // namespace velkaro
