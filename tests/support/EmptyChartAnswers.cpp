/*
 * Registers handlers on a FakeServerApi that ignore their arguments and return a
 * default-constructed reply.
 */
#include "tests/support/EmptyChartAnswers.h"

#include <optional>
#include <string>

namespace velkaro::testing {

namespace {

using Text = std::optional<std::string>;

// Callers name Reply and Key explicitly, as no function parameter lets them be deduced; the two
// Text arguments are the same for each operation.
template <class Reply, class Key>
void AnswerEmpty(FakeServerApi& api, const char* operation) {
  api.On<Reply, Key, Text, Text>(
      operation, [](Key, Text, Text) { return platform::async::Task<Reply>::FromResult(Reply{}); });
}

}  // namespace

void AnswerChartsWithEmptyReplies(FakeServerApi& api) {
  AnswerEmpty<ChartReplyF, int32_t>(api, "Operation11");
  AnswerEmpty<RecentSeriesReply, int32_t>(api, "Operation12");
  AnswerEmpty<ChartReplyB, int32_t>(api, "Operation14");
  AnswerEmpty<ChartReplyB, int32_t>(api, "Operation15");
  // Key is int32_t up to Operation15 and int64_t from here on; it becomes part of the signature
  // given to On.
  AnswerEmpty<ChartReplyD, int64_t>(api, "Operation21");
  AnswerEmpty<ChartReplyD, int64_t>(api, "Operation22");
  AnswerEmpty<EntriesReply, int64_t>(api, "Operation23");
  AnswerEmpty<EventsReply, int64_t>(api, "Operation24");
  AnswerEmpty<EntriesReply, int64_t>(api, "Operation25");
}

}  // namespace velkaro::testing
