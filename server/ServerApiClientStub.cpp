/*
 * Turns each server operation into a typed call of the inherited Invoke. A method passes the
 * operation's name and its own arguments in the order it declares them, and the template argument
 * is the type of the reply. The methods check and convert nothing and handle no errors, so what a
 * caller gets is the outcome of Invoke's task.
 */
#include "server/ServerApiClientStub.h"

namespace velkaro {

using platform::async::Task;

// The request builder has to know the operation names used below; ServerApiClientProvider makes it
// from ServerApiOperations.
ServerApiClientStub::ServerApiClientStub(
    std::shared_ptr<platform::net::HttpClient> client,
    std::shared_ptr<const platform::net::RequestBuilder> requestBuilder)
    : RestClient(std::move(client), std::move(requestBuilder)) {}

// The qualified name is needed: a plain Client() would call this method again without end.
std::shared_ptr<platform::net::HttpClient> ServerApiClientStub::Client() const {
  return RestClient::Client();
}

Task<ActionEntriesReply> ServerApiClientStub::Operation01() {
  return Invoke<ActionEntriesReply>("Operation01");
}

// One call gives one page, and the caller asks for the next. By the paging rules of
// PagedSyncService, 12,000 items at 5,000 a page take three calls; the third brings 2,000 and ends
// the download.
Task<PageEnvelope<MainEntityRecord>> ServerApiClientStub::Operation02(int32_t page,
                                                                      int32_t pageSize) {
  return Invoke<PageEnvelope<MainEntityRecord>>("Operation02", page, pageSize);
}

// Shares its operation name with the overload below, so the argument list is what tells them
// apart. An empty text still counts as an argument: this form passes three, the other two.
Task<PageEnvelope<DataRecord14>> ServerApiClientStub::Operation03(std::optional<std::string> text,
                                                                  int32_t page, int32_t pageSize) {
  return Invoke<PageEnvelope<DataRecord14>>("Operation03", text, page, pageSize);
}

Task<PageEnvelope<DataRecord14>> ServerApiClientStub::Operation03(int32_t page, int32_t pageSize) {
  return Invoke<PageEnvelope<DataRecord14>>("Operation03", page, pageSize);
}

// The date arrives as finished text and goes last, unlike the text of Operation03, which goes
// first. Page and page size have the same type, so a swapped pair would compile and ask for a
// different page.
Task<PageEnvelope<MainEntityRecord>> ServerApiClientStub::Operation05(
    int32_t page, int32_t pageSize, std::optional<std::string> since) {
  return Invoke<PageEnvelope<MainEntityRecord>>("Operation05", page, pageSize, since);
}

// Takes no page arguments and answers with a bare list, so one call is the whole exchange.
Task<std::vector<TextMappedRecord>> ServerApiClientStub::Operation06() {
  return Invoke<std::vector<TextMappedRecord>>("Operation06");
}

// The envelope type differs from that of the other paged operations, so code written for
// PageEnvelope does not fit this reply without a template.
Task<PageEnvelope4<DetailRecord>> ServerApiClientStub::Operation07(int32_t page, int32_t pageSize) {
  return Invoke<PageEnvelope4<DetailRecord>>("Operation07", page, pageSize);
}

// Paged like its neighbours but answered with a bare list: nothing comes back beside the items,
// and a caller has only their number to judge the end by.
Task<std::vector<KeyedIntRecordA>> ServerApiClientStub::Operation08(int32_t page,
                                                                    int32_t pageSize) {
  return Invoke<std::vector<KeyedIntRecordA>>("Operation08", page, pageSize);
}

Task<PageEnvelope<EventRecord>> ServerApiClientStub::Operation09(int32_t page, int32_t pageSize) {
  return Invoke<PageEnvelope<EventRecord>>("Operation09", page, pageSize);
}

Task<PageEnvelope<EventRecord>> ServerApiClientStub::Operation10(int32_t page, int32_t pageSize,
                                                                 std::optional<std::string> since) {
  return Invoke<PageEnvelope<EventRecord>>("Operation10", page, pageSize, since);
}

// Either bound can be left empty on its own. Both have the same type, so the compiler does not
// notice when they are swapped.
Task<ChartReplyF> ServerApiClientStub::Operation11(int32_t entity, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyF>("Operation11", entity, from, to);
}

Task<RecentSeriesReply> ServerApiClientStub::Operation12(int32_t entity,
                                                         std::optional<std::string> from,
                                                         std::optional<std::string> to) {
  return Invoke<RecentSeriesReply>("Operation12", entity, from, to);
}

Task<KeyedIntRecordB> ServerApiClientStub::Operation13(int32_t entity) {
  return Invoke<KeyedIntRecordB>("Operation13", entity);
}

Task<ChartReplyB> ServerApiClientStub::Operation14(int32_t entity, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyB>("Operation14", entity, from, to);
}

// Same parameters and reply type as Operation14; only the name in the call separates the two.
Task<ChartReplyB> ServerApiClientStub::Operation15(int32_t entity, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyB>("Operation15", entity, from, to);
}

Task<KeyedIntRecordB> ServerApiClientStub::Operation16(int32_t entity,
                                                       std::optional<std::string> key) {
  return Invoke<KeyedIntRecordB>("Operation16", entity, key);
}

Task<KeyedIntRecordB> ServerApiClientStub::Operation17(int32_t entity) {
  return Invoke<KeyedIntRecordB>("Operation17", entity);
}

// Not a coroutine, like the other methods here: the body parameter is gone once the call is over,
// so Invoke has to take what it needs from it before returning.
Task<CoreRecord> ServerApiClientStub::Operation18(CoreRecord body) {
  return Invoke<CoreRecord>("Operation18", body);
}

// The task carries no value; the caller learns only that the operation finished or failed.
Task<> ServerApiClientStub::Operation19(std::optional<std::string> id, CoreRecord body) {
  return Invoke<void>("Operation19", id, body);
}

Task<> ServerApiClientStub::Operation20(std::optional<std::string> id) {
  return Invoke<void>("Operation20", id);
}

// The subject is 64 bits wide, as are the numbers up to Operation25, while Operations 11 to 17
// take 32. Narrowing one would cut off large values.
Task<ChartReplyD> ServerApiClientStub::Operation21(int64_t subject, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyD>("Operation21", subject, from, to);
}

Task<ChartReplyD> ServerApiClientStub::Operation22(int64_t subject, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyD>("Operation22", subject, from, to);
}

Task<EntriesReply> ServerApiClientStub::Operation23(int64_t entity, std::optional<std::string> from,
                                                    std::optional<std::string> to) {
  return Invoke<EntriesReply>("Operation23", entity, from, to);
}

Task<EventsReply> ServerApiClientStub::Operation24(int64_t entity, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<EventsReply>("Operation24", entity, from, to);
}

// Gives the same reply type as Operation23 but takes a subject instead of an entity. Both are
// int64_t, so a mixed-up number still compiles.
Task<EntriesReply> ServerApiClientStub::Operation25(int64_t subject,
                                                    std::optional<std::string> from,
                                                    std::optional<std::string> to) {
  return Invoke<EntriesReply>("Operation25", subject, from, to);
}

// Three optional texts in a row: their order is the only thing that keeps kind apart from the
// bounds.
Task<ChartReplyA> ServerApiClientStub::Operation26(std::optional<std::string> kind,
                                                   std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Invoke<ChartReplyA>("Operation26", kind, from, to);
}

Task<std::vector<DataRecord43>> ServerApiClientStub::Operation27() {
  return Invoke<std::vector<DataRecord43>>("Operation27");
}

Task<ParentValueList> ServerApiClientStub::Operation28() {
  return Invoke<ParentValueList>("Operation28");
}

Task<RightsSet> ServerApiClientStub::Operation29() { return Invoke<RightsSet>("Operation29"); }

// RecentRecordExchange calls this with both bounds written by QueryDateText and keeps the list as
// its window.
Task<std::vector<DataRecord07>> ServerApiClientStub::Operation30(std::optional<std::string> from,
                                                                 std::optional<std::string> to) {
  return Invoke<std::vector<DataRecord07>>("Operation30", from, to);
}

// Takes its own copy of the rows, which lets RecentRecordExchange keep its list and store it as
// sent once this task has succeeded. An empty list is passed on like any other.
Task<> ServerApiClientStub::Operation31(std::vector<CounterRecord> body) {
  return Invoke<void>("Operation31", body);
}

Task<> ServerApiClientStub::Operation32(std::vector<DataRecord08> body) {
  return Invoke<void>("Operation32", body);
}

Task<TextKeyList> ServerApiClientStub::Operation33(std::optional<std::string> key) {
  return Invoke<TextKeyList>("Operation33", key);
}

Task<StringSetRecord> ServerApiClientStub::Operation34() {
  return Invoke<StringSetRecord>("Operation34");
}

Task<> ServerApiClientStub::Operation35(int64_t number) {
  return Invoke<void>("Operation35", number);
}

Task<PageEnvelope<KeyedIntRecordD>> ServerApiClientStub::Operation36(int32_t page,
                                                                     int32_t pageSize) {
  return Invoke<PageEnvelope<KeyedIntRecordD>>("Operation36", page, pageSize);
}

// The three-argument form of the operation above, told apart as with Operation03: the text goes
// first, and an empty one is still passed.
Task<PageEnvelope<KeyedIntRecordD>> ServerApiClientStub::Operation36(
    std::optional<std::string> text, int32_t page, int32_t pageSize) {
  return Invoke<PageEnvelope<KeyedIntRecordD>>("Operation36", text, page, pageSize);
}

}  // namespace velkaro
