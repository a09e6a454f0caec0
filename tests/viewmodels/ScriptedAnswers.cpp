/*
 * Hands out scripted answers as tasks, the queued ones first and then the current count. A held
 * answer moves from queued_ to asked_ when Next returns its task, and a release completes the
 * oldest one there. One mutex guards both queues and the count.
 */
#include "tests/viewmodels/ScriptedAnswers.h"

#include <string>

#include "platform/net/ApiError.h"

namespace velkaro::test {

using platform::async::Task;

namespace {

platform::net::ApiError ServerError() {
  return platform::net::ApiError(platform::net::HttpMethod::Get,
                                 "https://server.invalid/velkaro.api/chart", 500,
                                 "Internal Server Error", {}, "");
}

}  // namespace

void ScriptedAnswers::ReplyWith(int count) {
  std::lock_guard lock(mutex_);
  count_ = count;
}

void ScriptedAnswers::Hold() {
  std::lock_guard lock(mutex_);
  queued_.push_back(Answer{platform::async::TaskCompletionSource<int>(), false});
}

void ScriptedAnswers::Fail() {
  std::lock_guard lock(mutex_);
  queued_.push_back(Answer{std::nullopt, true});
}

// OldestAsked has given up the lock before the result is set, so a continuation may call Next
// again.
void ScriptedAnswers::Release(int count) { OldestAsked().SetResult(count); }

void ScriptedAnswers::ReleaseFailing() {
  OldestAsked().SetError(std::make_exception_ptr(ServerError()));
}

// Next must have handed out a held answer before this call: asked_ must not be empty.
platform::async::TaskCompletionSource<int> ScriptedAnswers::OldestAsked() {
  std::lock_guard lock(mutex_);
  platform::async::TaskCompletionSource<int> held = asked_.front();
  asked_.pop_front();
  return held;
}

bool ScriptedAnswers::AllAsked() const {
  std::lock_guard lock(mutex_);
  // Queued failures are passed over; only held answers count.
  for (const Answer& answer : queued_) {
    if (answer.Held) return false;
  }
  return true;
}

Task<int> ScriptedAnswers::Next() {
  std::lock_guard lock(mutex_);
  if (queued_.empty()) return Task<int>::FromResult(count_);
  Answer answer = queued_.front();
  queued_.pop_front();
  if (answer.Fails) {
    return Task<int>::FromError(ServerError());
  }
  // Copies of a source share one task, so completing the copy in asked_ finishes the task returned
  // here.
  asked_.push_back(*answer.Held);
  return answer.Held->GetTask();
}

}  // namespace velkaro::test
