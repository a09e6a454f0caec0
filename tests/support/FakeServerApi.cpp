/*
 * Passes each server operation on to Answer with its name, its reply type and its arguments in
 * declared order. Answer deduces the parameter types from those arguments, and the name and types
 * together pick the handler that the test gave to On. The name and the types used here must
 * therefore agree with those in the tests. A name changed on one side still compiles, but the call
 * then fails as one without a handler.
 */
#include "tests/support/FakeServerApi.h"

namespace velkaro::testing {

using platform::async::Task;

// Returns a copy made under the lock, so a test can walk through it while other threads still add
// calls.
std::vector<FakeServerApi::Call> FakeServerApi::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Without parameters the handler is set with the reply type alone, as On<ActionEntriesReply>, and
// the recorded argument list is empty.
Task<ActionEntriesReply> FakeServerApi::Operation01() {
  return Answer<ActionEntriesReply>("Operation01");
}

// Operation02(2, 50) is recorded with the arguments "2" and "50" and answered by a handler set
// with On<PageEnvelope<MainEntityRecord>, int32_t, int32_t>.
Task<PageEnvelope<MainEntityRecord>> FakeServerApi::Operation02(int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<MainEntityRecord>>("Operation02", page, pageSize);
}

// Shares its name with the overload below. The leading text makes the handler type differ, so a
// test that uses both overloads sets two handlers under "Operation03".
Task<PageEnvelope<DataRecord14>> FakeServerApi::Operation03(std::optional<std::string> text,
                                                            int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<DataRecord14>>("Operation03", text, page, pageSize);
}

Task<PageEnvelope<DataRecord14>> FakeServerApi::Operation03(int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<DataRecord14>>("Operation03", page, pageSize);
}

// The order of the types counts: here the optional text comes after the two numbers, and a handler
// set with it in front is not found.
Task<PageEnvelope<MainEntityRecord>> FakeServerApi::Operation05(int32_t page, int32_t pageSize,
                                                                std::optional<std::string> since) {
  return Answer<PageEnvelope<MainEntityRecord>>("Operation05", page, pageSize, since);
}

Task<std::vector<TextMappedRecord>> FakeServerApi::Operation06() {
  return Answer<std::vector<TextMappedRecord>>("Operation06");
}

Task<PageEnvelope4<DetailRecord>> FakeServerApi::Operation07(int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope4<DetailRecord>>("Operation07", page, pageSize);
}

Task<std::vector<KeyedIntRecordA>> FakeServerApi::Operation08(int32_t page, int32_t pageSize) {
  return Answer<std::vector<KeyedIntRecordA>>("Operation08", page, pageSize);
}

Task<PageEnvelope<EventRecord>> FakeServerApi::Operation09(int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<EventRecord>>("Operation09", page, pageSize);
}

Task<PageEnvelope<EventRecord>> FakeServerApi::Operation10(int32_t page, int32_t pageSize,
                                                           std::optional<std::string> since) {
  return Answer<PageEnvelope<EventRecord>>("Operation10", page, pageSize, since);
}

Task<ChartReplyF> FakeServerApi::Operation11(int32_t entity, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyF>("Operation11", entity, from, to);
}

Task<RecentSeriesReply> FakeServerApi::Operation12(int32_t entity, std::optional<std::string> from,
                                                   std::optional<std::string> to) {
  return Answer<RecentSeriesReply>("Operation12", entity, from, to);
}

Task<KeyedIntRecordB> FakeServerApi::Operation13(int32_t entity) {
  return Answer<KeyedIntRecordB>("Operation13", entity);
}

Task<ChartReplyB> FakeServerApi::Operation14(int32_t entity, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyB>("Operation14", entity, from, to);
}

// Has the same parameter and reply types as Operation14, so the name alone keeps their handlers
// apart.
Task<ChartReplyB> FakeServerApi::Operation15(int32_t entity, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyB>("Operation15", entity, from, to);
}

Task<KeyedIntRecordB> FakeServerApi::Operation16(int32_t entity, std::optional<std::string> key) {
  return Answer<KeyedIntRecordB>("Operation16", entity, key);
}

Task<KeyedIntRecordB> FakeServerApi::Operation17(int32_t entity) {
  return Answer<KeyedIntRecordB>("Operation17", entity);
}

Task<CoreRecord> FakeServerApi::Operation18(CoreRecord body) {
  return Answer<CoreRecord>("Operation18", body);
}

// A task without a value is asked for as void, so the handler is set with On<void,
// std::optional<std::string>, CoreRecord>. The record shows up as "<body>" in the call list; a
// test that cares about its content looks at it in the handler.
Task<> FakeServerApi::Operation19(std::optional<std::string> id, CoreRecord body) {
  return Answer<void>("Operation19", id, body);
}

Task<> FakeServerApi::Operation20(std::optional<std::string> id) {
  return Answer<void>("Operation20", id);
}

// The subject has 64 bits, unlike the entity of Operation11. A handler set with int32_t in first
// place is stored under another key and not found here.
Task<ChartReplyD> FakeServerApi::Operation21(int64_t subject, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyD>("Operation21", subject, from, to);
}

Task<ChartReplyD> FakeServerApi::Operation22(int64_t subject, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyD>("Operation22", subject, from, to);
}

Task<EntriesReply> FakeServerApi::Operation23(int64_t entity, std::optional<std::string> from,
                                              std::optional<std::string> to) {
  return Answer<EntriesReply>("Operation23", entity, from, to);
}

Task<EventsReply> FakeServerApi::Operation24(int64_t entity, std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<EventsReply>("Operation24", entity, from, to);
}

Task<EntriesReply> FakeServerApi::Operation25(int64_t subject, std::optional<std::string> from,
                                              std::optional<std::string> to) {
  return Answer<EntriesReply>("Operation25", subject, from, to);
}

Task<ChartReplyA> FakeServerApi::Operation26(std::optional<std::string> kind,
                                             std::optional<std::string> from,
                                             std::optional<std::string> to) {
  return Answer<ChartReplyA>("Operation26", kind, from, to);
}

Task<std::vector<DataRecord43>> FakeServerApi::Operation27() {
  return Answer<std::vector<DataRecord43>>("Operation27");
}

Task<ParentValueList> FakeServerApi::Operation28() {
  return Answer<ParentValueList>("Operation28");
}

Task<RightsSet> FakeServerApi::Operation29() { return Answer<RightsSet>("Operation29"); }

Task<std::vector<DataRecord07>> FakeServerApi::Operation30(std::optional<std::string> from,
                                                           std::optional<std::string> to) {
  return Answer<std::vector<DataRecord07>>("Operation30", from, to);
}

// The whole list is recorded as a single "<body>", whether it holds none or many records.
Task<> FakeServerApi::Operation31(std::vector<CounterRecord> body) {
  return Answer<void>("Operation31", body);
}

Task<> FakeServerApi::Operation32(std::vector<DataRecord08> body) {
  return Answer<void>("Operation32", body);
}

Task<TextKeyList> FakeServerApi::Operation33(std::optional<std::string> key) {
  return Answer<TextKeyList>("Operation33", key);
}

Task<StringSetRecord> FakeServerApi::Operation34() {
  return Answer<StringSetRecord>("Operation34");
}

// Recorded as digits, 42 as "42", which does not show the width; the handler still has to take
// int64_t.
Task<> FakeServerApi::Operation35(int64_t number) { return Answer<void>("Operation35", number); }

Task<PageEnvelope<KeyedIntRecordD>> FakeServerApi::Operation36(int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<KeyedIntRecordD>>("Operation36", page, pageSize);
}

// In the call list this overload can be told from the one above by its three arguments instead of
// two.
Task<PageEnvelope<KeyedIntRecordD>> FakeServerApi::Operation36(std::optional<std::string> text,
                                                               int32_t page, int32_t pageSize) {
  return Answer<PageEnvelope<KeyedIntRecordD>>("Operation36", text, page, pageSize);
}

}  // namespace velkaro::testing
