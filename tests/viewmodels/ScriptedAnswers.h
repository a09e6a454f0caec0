#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace velkaro::test {

// The sizes of the server's replies to one operation, in call order: the held and failing
// answers queued first, then replies of the current size.
class ScriptedAnswers {
 public:
  void ReplyWith(int count);
  // The next call waits until Release.
  void Hold();
  // The next call fails with a server error.
  void Fail();
  // Answers the oldest held call that has not been answered.
  void Release(int count);
  // Fails it with a server error.
  void ReleaseFailing();
  // Whether every held call has been asked for.
  bool AllAsked() const;

  platform::async::Task<int> Next();

 private:
  struct Answer {
    std::optional<platform::async::TaskCompletionSource<int>> Held;
    bool Fails = false;
  };

  platform::async::TaskCompletionSource<int> OldestAsked();

  mutable std::mutex mutex_;
  int count_ = 1;
  std::deque<Answer> queued_;
  std::deque<platform::async::TaskCompletionSource<int>> asked_;
};

}  // namespace velkaro::test
