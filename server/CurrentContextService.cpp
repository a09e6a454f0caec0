/*
 * Keeps the current rights record in memory, backed by the user account cache, and answers
 * questions about single rights and features. The constructor starts a load on the thread pool;
 * SetContextAsync writes a new record to the cache, swaps it in and raises the change event. Both
 * work on a shared Core, which they keep alive, and both complete the same readiness task. Readers
 * get an immutable record, or null while there is none.
 */
#include "server/CurrentContextService.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/cache/CacheStore.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/AtomicShared.h"
#include "platform/core/Enum.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "server/records/FeatureId.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

using platform::async::Task;
using platform::core::EventArgs;

namespace {

std::shared_ptr<platform::locator::Logger> ContextLog() {
  return platform::locator::Locator::Current().GetLogger<CurrentContextService>();
}

}  // namespace

struct CurrentContextService::Core {
  explicit Core(std::shared_ptr<IShellStateService> shellState)
      : ShellState(std::move(shellState)) {}

  // A record set while the read ran is newer than the stored one it read.
  void PublishStored(std::shared_ptr<const RightsSet> stored) {
    Current.Update([&stored](const std::shared_ptr<const RightsSet>& current) {
      return current ? current : stored;
    });
  }

  static Task<> Load(std::shared_ptr<Core> self);
  static Task<> SetContext(std::shared_ptr<Core> self, RightsSet context);

  const std::shared_ptr<IShellStateService> ShellState;
  platform::async::TaskCompletionSource<bool> Readiness;
  platform::core::AtomicShared<RightsSet> Current;
  platform::core::Event<EventArgs> ContextChanged;
};

Task<> CurrentContextService::Core::Load(std::shared_ptr<Core> self) {
  try {
    co_await self->ShellState->Ready().ResumeOffMain();
    // Without a workspace nothing waits for the record.
    if (!self->ShellState->HasWorkspace()) self->Readiness.TrySetResult(true);
    // A missing entry arrives as KeyNotFoundError, which is caught below without a log entry:
    // having no stored record is a normal state, and Current stays as it was.
    auto stored = std::make_shared<const RightsSet>(co_await AppObjectCache::UserAccount()
                                                        .Get<RightsSet>(std::string(ContextEntry))
                                                        .ResumeOffMain());
    // Raises no ContextChanged, so whoever needs the stored record waits for Ready and then reads
    // Current.
    self->PublishStored(std::move(stored));
  } catch (const platform::core::KeyNotFoundError&) {
  } catch (...) {
    ContextLog()->Warn(std::current_exception(), "The stored rights do not read.");
  }
  // Reached after a good read, a missing entry and a failed read alike, so waiters are released in
  // each case. The result is true even then and does not tell whether a record was found; Current
  // does.
  self->Readiness.TrySetResult(true);
}

Task<> CurrentContextService::Core::SetContext(std::shared_ptr<Core> self, RightsSet context) {
  auto record = std::make_shared<const RightsSet>(std::move(context));
  // The cache is written first: if that fails, the task fails here with Current unchanged and no
  // event raised.
  co_await AppObjectCache::UserAccount().Insert(std::string(ContextEntry), *record).ResumeOffMain();
  // Stored before readiness and the event, so that waiters and handlers who read Current find a
  // record there.
  self->Current.Store(std::move(record));
  // Completes readiness here as well, so a record set during a slow load releases the waiters
  // without it.
  self->Readiness.TrySetResult(true);
  try {
    self->ContextChanged.Raise(EventArgs::Empty);
  } catch (...) {
    // The record is set; a failing handler must not make that look undone.
    ContextLog()->Warn(std::current_exception(), "A ContextChanged handler failed.");
  }
}

CurrentContextService::CurrentContextService(std::shared_ptr<IShellStateService> shellState)
    : core_(std::make_shared<Core>(
          shellState ? std::move(shellState)
                     : throw platform::core::ArgumentMissingError("shellState"))) {
  // The task can be dropped, because Load catches the failures of its reads and reports its end
  // through Readiness.
  InitializeAsync();
}

Task<bool> CurrentContextService::Ready() const { return core_->Readiness.GetTask(); }

// The caller shares ownership of the record, so it stays valid and unchanged even when a later
// SetContextAsync swaps in another.
std::shared_ptr<const RightsSet> CurrentContextService::Current() const {
  return core_->Current.Load();
}

platform::core::Event<EventArgs>& CurrentContextService::ContextChanged() {
  return core_->ContextChanged;
}

Task<> CurrentContextService::SetContextAsync(RightsSet context) {
  return Core::SetContext(core_, std::move(context));
}

bool CurrentContextService::HasRight(int32_t right) const {
  // One copy of the pointer serves both the null test and the lookup, so a swap in between cannot
  // mix two records. Without a record no right is granted.
  const auto current = Current();
  return current && current->HasRight(right);
}

bool CurrentContextService::HasFeature(int32_t feature) const {
  const auto current = Current();
  // No record and a record without a feature list both count as not having the feature.
  if (!current || !current->FeatureNames) return false;
  // The record lists features by name, so the number is first turned into the name of its
  // FeatureId value. The comparison is exact, including case.
  const std::string name = platform::core::EnumName(static_cast<FeatureId>(feature));
  const auto& names = *current->FeatureNames;
  return std::find(names.begin(), names.end(), name) != names.end();
}

Task<> CurrentContextService::InitializeAsync() {
  return platform::async::RunOnThreadPool([core = core_] { return Core::Load(core); });
}

}  // namespace velkaro
