/*
 * Fills six notification values from the user-account store and removes their entries on request.
 * The constructor blocks on LoadAsync, which awaits one entry after another and copies each into
 * its member through the locking setter. The loaded flag comes last in that chain, and ClearAsync
 * takes it back once the entries are gone.
 */
#include "server/PersistedFlagSettings.h"

#include <exception>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/cache/CacheStore.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Locked.h"
#include "platform/locator/Locator.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

using platform::async::Task;
using platform::core::ReadLocked;
using platform::core::TimeSpan;
using platform::core::WriteLocked;

namespace {

// Passes on the store's task without awaiting it, so a failed lookup surfaces in the LoadAsync
// expression that awaits it.
template <class T>
Task<T> Read(std::string_view key) {
  return AppObjectCache::UserAccount().Get<T>(std::string(key));
}

}  // namespace

// The awaits in LoadAsync resume off the main thread. If they needed it, constructing the object
// there would block the very thread they wait for.
PersistedFlagSettings::PersistedFlagSettings() { platform::async::Wait(LoadAsync()); }

// Each accessor locks for its one member only, so two calls are no common snapshot: ValueE and
// ValueF read during a load can come from before and after it.
bool PersistedFlagSettings::IsLoaded() const { return ReadLocked(mutex_, isLoaded_); }
void PersistedFlagSettings::SetIsLoaded(bool value) { WriteLocked(mutex_, isLoaded_, value); }
bool PersistedFlagSettings::FlagD() const { return ReadLocked(mutex_, flagD_); }
void PersistedFlagSettings::SetFlagD(bool value) { WriteLocked(mutex_, flagD_, value); }
TimeSpan PersistedFlagSettings::ValueE() const { return ReadLocked(mutex_, valueE_); }
void PersistedFlagSettings::SetValueE(TimeSpan value) { WriteLocked(mutex_, valueE_, value); }
TimeSpan PersistedFlagSettings::ValueF() const { return ReadLocked(mutex_, valueF_); }
void PersistedFlagSettings::SetValueF(TimeSpan value) { WriteLocked(mutex_, valueF_, value); }
bool PersistedFlagSettings::FlagA() const { return ReadLocked(mutex_, flagA_); }
void PersistedFlagSettings::SetFlagA(bool value) { WriteLocked(mutex_, flagA_, value); }
bool PersistedFlagSettings::FlagB() const { return ReadLocked(mutex_, flagB_); }
void PersistedFlagSettings::SetFlagB(bool value) { WriteLocked(mutex_, flagB_, value); }
bool PersistedFlagSettings::FlagC() const { return ReadLocked(mutex_, flagC_); }
void PersistedFlagSettings::SetFlagC(bool value) { WriteLocked(mutex_, flagC_, value); }

// If entry C is missing, A and B are already set, while C, D and both times keep their old values.
Task<> PersistedFlagSettings::LoadAsync() {
  std::exception_ptr failure;
  try {
    SetFlagA(co_await Read<bool>(FlagEntryA).ResumeOffMain());
    SetFlagB(co_await Read<bool>(FlagEntryB).ResumeOffMain());
    SetFlagC(co_await Read<bool>(FlagEntryC).ResumeOffMain());
    SetFlagD(co_await Read<bool>(FlagEntryD).ResumeOffMain());
    SetValueE(co_await Read<TimeSpan>(ValueEntryE).ResumeOffMain());
    SetValueF(co_await Read<TimeSpan>(ValueEntryF).ResumeOffMain());
    // Reached only after six successful reads, so a first load that breaks off never makes
    // HasSettings true.
    SetIsLoaded(true);
  } catch (...) {
    failure = std::current_exception();
  }
  // A fresh installation has none of the entries, so this is the usual outcome there.
  if (failure) {
    platform::locator::Locator::Current().GetLogger<PersistedFlagSettings>()->Warn(
        failure, "No stored notification settings of the earlier app were loaded");
  }
}

Task<> PersistedFlagSettings::ClearAsync() {
  std::vector<std::string> keys{std::string(FlagEntryA),  std::string(FlagEntryB),
                                std::string(FlagEntryC),  std::string(FlagEntryD),
                                std::string(ValueEntryE), std::string(ValueEntryF),
                                std::string(ExtraEntry)};
  co_await AppObjectCache::UserAccount().Invalidate(std::move(keys)).ResumeOffMain();
  SetIsLoaded(false);
}

}  // namespace velkaro
