#include "platform/async/ThreadPool.h"

#include <algorithm>
#include <chrono>

#include "platform/async/UnhandledError.h"

namespace platform::async {

namespace {

// The queue of the pool whose worker the thread is; null on every other thread.
thread_local const void* currentQueue = nullptr;

// The jobs queued or running in every pool of the process, and those of them running.
struct Activity {
  std::mutex Mutex;
  std::condition_variable Idle;
  std::size_t Jobs = 0;
  std::size_t Running = 0;
  bool Stopped = false;
};

Activity& AllPools() {
  // Never destroyed, as the shared pool: jobs may still run while the process shuts down.
  static auto* activity = new Activity();
  return *activity;
}

void JobAdded() {
  Activity& activity = AllPools();
  std::lock_guard lock(activity.Mutex);
  ++activity.Jobs;
}

// False once the pools have stopped: the job stays where it is.
bool BeginRun() {
  Activity& activity = AllPools();
  std::lock_guard lock(activity.Mutex);
  if (activity.Stopped) return false;
  ++activity.Running;
  return true;
}

void RunDone() {
  Activity& activity = AllPools();
  std::lock_guard lock(activity.Mutex);
  --activity.Running;
  --activity.Jobs;
  if (activity.Jobs == 0 || activity.Running == 0) activity.Idle.notify_all();
}

}  // namespace

ThreadPool::ThreadPool(std::size_t threadCount, std::string name)
    : queue_(std::make_shared<Queue>(std::move(name))) {
  workers_.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) {
    workers_.emplace_back([queue = queue_] { Work(*queue); });
  }
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(queue_->Mutex);
    queue_->Stopping = true;
  }
  queue_->Available.notify_all();
  for (auto& worker : workers_) {
    if (worker.get_id() != std::this_thread::get_id()) {
      worker.join();
      continue;
    }
    // A thread cannot join itself: it finishes the queue here instead and ends after the job
    // that destroyed the pool.
    Work(*queue_);
    worker.detach();
  }
}

ThreadPool& ThreadPool::Shared() {
  // Never destroyed: jobs may still run while the process shuts down.
  static auto* pool = new ThreadPool(std::max<std::size_t>(8, std::thread::hardware_concurrency()));
  return *pool;
}

bool ThreadPool::WaitUntilAllIdle(core::TimeSpan limit) {
  Activity& activity = AllPools();
  std::unique_lock lock(activity.Mutex);
  return activity.Idle.wait_for(lock, std::chrono::microseconds(limit.Ticks() / 10),
                                [&activity] { return activity.Jobs == 0; });
}

void ThreadPool::BeginOutsideJob() {
  Activity& activity = AllPools();
  std::lock_guard lock(activity.Mutex);
  ++activity.Jobs;
  ++activity.Running;
}

void ThreadPool::EndOutsideJob() { RunDone(); }

bool ThreadPool::StopAll(core::TimeSpan limit) {
  Activity& activity = AllPools();
  std::unique_lock lock(activity.Mutex);
  activity.Stopped = true;
  return activity.Idle.wait_for(lock, std::chrono::microseconds(limit.Ticks() / 10),
                                [&activity] { return activity.Running == 0; });
}

void ThreadPool::Post(std::function<void()> job) {
  JobAdded();
  {
    std::lock_guard lock(queue_->Mutex);
    queue_->Jobs.push_back(std::move(job));
  }
  queue_->Available.notify_one();
}

bool ThreadPool::IsWorkerThread() const { return currentQueue == queue_.get(); }

void ThreadPool::Work(Queue& queue) {
  currentQueue = &queue;
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(queue.Mutex);
      queue.Available.wait(lock, [&queue] { return queue.Stopping || !queue.Jobs.empty(); });
      if (queue.Jobs.empty() || !BeginRun()) return;
      job = std::move(queue.Jobs.front());
      queue.Jobs.pop_front();
    }
    RunReportingUnhandled(queue.Name, job);
    job = nullptr;
    // A job posted by this one was counted before this one ends, so a chain of jobs across pools
    // never reads as idle in between.
    RunDone();
  }
}

}  // namespace platform::async
