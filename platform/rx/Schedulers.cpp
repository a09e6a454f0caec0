/*
 * Hands out shared schedulers, each built on the first call to its getter and kept for the life of
 * the process. The main-thread and default-timer getters look in an atomic override slot on every
 * call, so a replacement affects later calls, while a caller that already holds a pointer keeps
 * what it got.
 */
#include "platform/rx/Schedulers.h"

#include <atomic>
#include <memory>
#include <utility>

#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/rx/TaskPoolScheduler.h"
#include "platform/rx/TimerThreadScheduler.h"

namespace platform::rx {

namespace {

std::atomic<SchedulerPtr>& MainThreadOverride() {
  static std::atomic<SchedulerPtr> scheduler;
  return scheduler;
}

std::atomic<SchedulerPtr>& DefaultTimerOverride() {
  static std::atomic<SchedulerPtr> scheduler;
  return scheduler;
}

}  // namespace

SchedulerPtr Schedulers::Immediate() {
  static const SchedulerPtr scheduler = std::make_shared<ImmediateScheduler>();
  return scheduler;
}

SchedulerPtr Schedulers::MainThread() {
  static const SchedulerPtr real = std::make_shared<MainThreadScheduler>();
  // Loaded once, so a reset to null on another thread cannot fall between the test and the return.
  SchedulerPtr replaced = MainThreadOverride().load();
  return replaced ? replaced : real;
}

SchedulerPtr Schedulers::TaskPool() {
  static const SchedulerPtr scheduler = std::make_shared<TaskPoolScheduler>();
  return scheduler;
}

SchedulerPtr Schedulers::DefaultTimer() {
  static const SchedulerPtr real = std::make_shared<TimerThreadScheduler>();
  SchedulerPtr replaced = DefaultTimerOverride().load();
  return replaced ? replaced : real;
}

void Schedulers::SetMainThread(SchedulerPtr scheduler) {
  MainThreadOverride().store(std::move(scheduler));
}

void Schedulers::SetDefaultTimer(SchedulerPtr scheduler) {
  DefaultTimerOverride().store(std::move(scheduler));
}

}  // namespace platform::rx
