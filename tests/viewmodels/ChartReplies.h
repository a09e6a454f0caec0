#pragma once

#include <cstddef>
#include <memory>

#include "platform/async/Task.h"
#include "server/records/ChartReplyA.h"
#include "server/records/ChartReplyB.h"
#include "server/records/ChartReplyD.h"
#include "server/records/ChartReplyF.h"
#include "server/records/RecentSeriesReply.h"
#include "tests/viewmodels/ScriptedAnswers.h"
#include "viewmodels/RecentPeriodData.h"

namespace velkaro::test {

// Replies of the chart operations with that many points in every list.
ChartReplyA ReplyA(int count);
ChartReplyB ReplyB(int count);
ChartReplyD ReplyD(int count);
ChartReplyF ReplyF(int count);
RecentSeriesReply RecentReply(int count);

// The points of the reply's first list.
std::size_t PointCount(const ChartReplyA& reply);
std::size_t PointCount(const ChartReplyB& reply);
std::size_t PointCount(const ChartReplyD& reply);
std::size_t PointCount(const ChartReplyF& reply);
std::size_t PointCount(const RecentPeriodData& data);

// The reply of the size the next scripted answer gives, once it is given.
template <class Reply>
platform::async::Task<Reply> Answer(std::shared_ptr<ScriptedAnswers> answers, Reply (*make)(int)) {
  const int count = co_await answers->Next();
  co_return make(count);
}

}  // namespace velkaro::test
