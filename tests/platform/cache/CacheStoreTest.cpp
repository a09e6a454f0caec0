/*
 * Runs one set of tests against the memory, file and protected stores, so that all three agree on
 * reads, expiries, removals and injected faults. Operations return tasks and take effect in the
 * order issued; most tests simply block on them with Wait. Where threads matter, StoreThreadHold
 * first blocks the store's thread, so that a coroutine really suspends on its read and is resumed
 * by the store. Expiry tests install a virtual clock and move it by hand, and TearDown closes the
 * store before taking that clock out.
 */
#include "platform/cache/CacheStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CacheTestSupport.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeOffset.h"

namespace platform::cache::test {
namespace {

using async::Wait;

// Drops the value, so that a read fits the Task<> shared by the fault cases; a failed read still
// fails this task.
async::Task<> Discard(async::Task<int> read) { co_await read.ResumeOffMain(); }

// Reads, then from the code after that await blocks on a second read of the same store.
async::Task<std::thread::id> ReadAgainAfterReading(CacheStore* store) {
  co_await store->Get<int>("key").ResumeOffMain();
  // Blocks the resumed thread on the same store. Were that the store's own thread, it would wait
  // for a read only it can carry out; the two-second limit turns such a deadlock into a failed
  // check.
  EXPECT_TRUE(async::WaitFor(store->Get<int>("key"), core::TimeSpan::FromSeconds(2)));
  co_return std::this_thread::get_id();
}

async::Task<> ReleaseAfterReading(std::shared_ptr<CacheStore> store) {
  co_await store->Get<int>("key").ResumeOffMain();
  // The parameter lives in the coroutine's frame, so this can be the last reference and destroy
  // the store right here, on the thread that resumed the coroutine.
  store.reset();
}

// Holds the store's thread from construction until Release, so what is issued meanwhile is still
// pending when it is awaited.
class StoreThreadHold {
 public:
  // The creator passed to GetOrCreate runs on the store's thread and blocks it at the gate, so the
  // key must not have a value yet. It captures this: the object must stay where it is, and Release
  // must be called before it is destroyed.
  explicit StoreThreadHold(CacheStore& store)
      : held_(store.GetOrCreate<int>("held", [this, release = release_.GetTask()] {
          thread_ = std::this_thread::get_id();
          Wait(release);
          return 0;
        })) {}

  // Lets the store's thread go; gives its id.
  std::thread::id Release() {
    release_.SetResult();
    // Waiting for the creator's task first makes sure that thread_ has been written before it is
    // read.
    Wait(held_);
    return thread_;
  }

 private:
  // The gate and thread_ are declared before held_, whose initialiser already starts the creator
  // that uses them.
  async::TaskCompletionSource<> release_;
  std::thread::id thread_;
  async::Task<int> held_;
};

std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
  return StoreKindName(info.param);
}

// Each test runs once per store kind, with a fresh folder and a fresh store.
class CacheStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override { store_ = MakeStore(GetParam(), folder_.Path()); }
  void TearDown() override {
    store_.reset();
    core::SetCurrentClock(nullptr);
  }

  void Restart() {
    // The old store has to close before a new one opens the same folder; assigning alone would
    // build the second while the first is still open.
    store_.reset();
    store_ = MakeStore(GetParam(), folder_.Path());
  }

  template <class T>
  T RoundTrip(const std::string& key, const T& value) {
    Wait(store_->Insert(key, value));
    return Wait(store_->Get<T>(key));
  }

  // Declared before store_, so that the folder outlives the store working in it.
  TempFolder folder_;
  std::unique_ptr<CacheStore> store_;
};

TEST_P(CacheStoreTest, ValuesReadBackUnchanged) {
  // The extra ticks are 0.1234567 s, a fraction down to the last 100 ns, which a store that rounds
  // to milliseconds would lose.
  const core::DateTime when(core::DateTime(2024, 5, 6, 7, 8, 9).Ticks() + 1234567,
                            core::DateTimeKind::Utc);
  EXPECT_EQ(RoundTrip<std::string>("text", "Grüße"), "Grüße");
  EXPECT_EQ(RoundTrip("flag", true), true);
  EXPECT_EQ(RoundTrip("span", core::TimeSpan(-123456789)), core::TimeSpan(-123456789));
  EXPECT_EQ(RoundTrip("when", when), when);
  EXPECT_EQ(RoundTrip("maybe", std::optional<core::DateTime>()), std::nullopt);
  EXPECT_EQ(RoundTrip("ratio", std::optional<double>(0.1)), 0.1);
  // 2^53 + 1 is the first whole number that a double cannot hold, so passing the ids through
  // doubles would change it.
  EXPECT_EQ(RoundTrip("ids", std::vector<int64_t>{INT64_MIN, (int64_t{1} << 53) + 1}),
            (std::vector<int64_t>{INT64_MIN, (int64_t{1} << 53) + 1}));
  const auto token = json::JsonSerializer().Deserialize<TokenReply>(
      R"({"access_token":"t","expires_in":60,"scope":["a"],"id":9007199254740993.0})");
  EXPECT_EQ(RoundTrip("token", token), token);
  // A number without a field of its own is kept as the text it was written in, so neither its last
  // digit nor the trailing .0 may change.
  EXPECT_EQ(RoundTrip("token", token).Others.Texts.at("id"), "9007199254740993.0");
  const ChartReply chart{{{when, 1.5}, {when.AddDays(1), std::nullopt}}, {7}};
  EXPECT_EQ(RoundTrip("chart", chart), chart);
}

TEST_P(CacheStoreTest, TellsMissingFromUnreadable) {
  EXPECT_THROW(Wait(store_->Get<int>("never")), core::KeyNotFoundError);
  Wait(store_->Insert("number", 5));
  // An entry of another type gives a JsonError, not a missing key, and the failed read leaves it
  // in place: the read as int64_t below still finds 5.
  EXPECT_THROW(Wait(store_->Get<std::string>("number")), json::JsonError);
  EXPECT_EQ(Wait(store_->Get<int64_t>("number")), 5);
  Wait(store_->Invalidate("number"));
  EXPECT_THROW(Wait(store_->Get<int>("number")), core::KeyNotFoundError);
}

TEST_P(CacheStoreTest, EntriesExpireAtTheirExpiry) {
  const auto clock = async::VirtualClock::Install();
  // Lasts 3300 s from now, against 900 s for the chart below.
  Wait(store_->Insert("token", 1, core::TimeSpan::FromSeconds(3600 - 300)));
  Wait(
      store_->Insert("chart", 2, core::DateTimeOffset::UtcNow() + core::TimeSpan::FromMinutes(15)));
  // A lifetime of -100 s is over before it starts. The insert still succeeds and the entry simply
  // reads as missing, as does the one with a lifetime of zero.
  Wait(store_->Insert("stale", 3, core::TimeSpan::FromSeconds(200 - 300)));
  Wait(store_->Insert("now", 4, core::TimeSpan()));
  EXPECT_THROW(Wait(store_->Get<int>("stale")), core::KeyNotFoundError);
  EXPECT_THROW(Wait(store_->Get<int>("now")), core::KeyNotFoundError);

  // One tick before 900 s the chart is still there and on that tick it is gone: the moment of
  // expiry no longer belongs to the lifetime.
  clock->Advance(core::TimeSpan::FromMinutes(15) - core::TimeSpan(1));
  EXPECT_EQ(Wait(store_->Get<int>("chart")), 2);
  clock->Advance(core::TimeSpan(1));
  EXPECT_THROW(Wait(store_->Get<int>("chart")), core::KeyNotFoundError);
  EXPECT_EQ(Wait(store_->Get<int>("token")), 1);
  // 900 s have passed, so these 2400 s bring the clock to exactly the token's 3300 s.
  clock->Advance(core::TimeSpan::FromSeconds(3300 - 900));
  EXPECT_THROW(Wait(store_->Get<int>("token")), core::KeyNotFoundError);
}

TEST_P(CacheStoreTest, InvalidatesKeysAndLists) {
  for (const char* key : {"a", "b", "c"}) Wait(store_->Insert(key, std::string(key)));
  // A key without an entry is no error and does not keep the others in the list from being
  // removed.
  Wait(store_->Invalidate(std::vector<std::string>{"a", "c", "missing"}));
  EXPECT_THROW(Wait(store_->Get<std::string>("a")), core::KeyNotFoundError);
  EXPECT_EQ(Wait(store_->Get<std::string>("b")), "b");
  EXPECT_THROW(Wait(store_->Get<std::string>("c")), core::KeyNotFoundError);
  Wait(store_->Invalidate("missing"));
}

TEST_P(CacheStoreTest, OperationsCompleteInTheOrderIssued) {
  Wait(store_->Insert("key", 1));
  // Nothing is waited for until the flush, which is issued last, so its completion means that the
  // three before it are complete as well. The reads must give 1 and 2, the values on either side
  // of the write.
  auto before = store_->Get<int>("key");
  auto write = store_->Insert("key", 2);
  auto after = store_->Get<int>("key");
  auto flushed = store_->Flush();
  Wait(flushed);
  EXPECT_TRUE(before.IsCompleted() && write.IsCompleted() && after.IsCompleted());
  EXPECT_EQ(before.Result(), 1);
  EXPECT_EQ(after.Result(), 2);
}

TEST_P(CacheStoreTest, IndependentThreadsNeedNoCoordination) {
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const std::string key = std::to_string(t) + "/" + std::to_string(i);
        // The insert's task is dropped on purpose: the read issued after it on the same thread
        // must see the value anyway. Values differ between threads, for example 307 for thread 3
        // and i = 7, so a mix-up would be counted.
        store_->Insert(key, t * 100 + i);
        if (Wait(store_->Get<int>(key)) != t * 100 + i) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
}

TEST_P(CacheStoreTest, CodeThatAwaitedTheStoreRunsOffItsThreadAndMayUseItAgain) {
  Wait(store_->Insert("key", 1));
  // With the store's thread held, the coroutine's first read is still pending when it is awaited.
  // A read that had already completed would let the coroutine run on without being resumed by the
  // store.
  StoreThreadHold hold(*store_);
  const async::Task<std::thread::id> reading = ReadAgainAfterReading(store_.get());
  const std::thread::id storeThread = hold.Release();
  EXPECT_NE(Wait(reading), storeThread);
}

TEST_P(CacheStoreTest, TheLastReferenceMayGoInCodeThatAwaitedTheStore) {
  Wait(store_->Insert("key", 1));
  // Takes the store out of the fixture, so that once shared is moved on, the coroutine holds the
  // only reference. TearDown then finds store_ empty.
  std::shared_ptr<CacheStore> shared = std::move(store_);
  StoreThreadHold hold(*shared);
  const async::Task<> released = ReleaseAfterReading(std::move(shared));
  hold.Release();
  EXPECT_TRUE(async::WaitFor(released, core::TimeSpan::FromSeconds(2)));
}

TEST_P(CacheStoreTest, GetOrFetchFetchesOnlyWithoutAFreshValue) {
  const auto clock = async::VirtualClock::Install();
  int fetches = 0;
  auto fetch = [&]() -> async::Task<std::string> {
    ++fetches;
    return async::Task<std::string>::FromResult("fetched " + std::to_string(fetches));
  };
  // Worked out anew for each call from the virtual time. A fixed moment would be over after the
  // advance below, and the second fetched value would be stored already expired.
  const auto expiry = [] {
    return core::DateTimeOffset::UtcNow() + core::TimeSpan::FromMinutes(15);
  };
  EXPECT_EQ(Wait(store_->GetOrFetch<std::string>("chart", fetch, expiry())), "fetched 1");
  EXPECT_EQ(Wait(store_->GetOrFetch<std::string>("chart", fetch, expiry())), "fetched 1");
  EXPECT_EQ(Wait(store_->Get<std::string>("chart")), "fetched 1");
  clock->Advance(core::TimeSpan::FromMinutes(15));
  EXPECT_EQ(Wait(store_->GetOrFetch<std::string>("chart", fetch, expiry())), "fetched 2");
  EXPECT_EQ(fetches, 2);

  auto failing = []() -> async::Task<std::string> {
    return async::Task<std::string>::FromError(core::InvalidOperationError("server down"));
  };
  EXPECT_THROW(Wait(store_->GetOrFetch<std::string>("other", failing, expiry())),
               core::InvalidOperationError);
  // The failed fetch handed its error to the caller and stored nothing under the key.
  EXPECT_THROW(Wait(store_->Get<std::string>("other")), core::KeyNotFoundError);
}

// What the key was given while a GetOrFetch of it fetched is newer than the fetched value, which
// its caller still gets; between two fetches the value that arrives last stays.
TEST_P(CacheStoreTest, AFetchedValueYieldsToWhatTheKeyWasGivenMeanwhile) {
  const auto expiry = core::DateTimeOffset::UtcNow() + core::TimeSpan::FromMinutes(15);
  struct Case {
    const char* meanwhile;
    std::function<void(CacheStore&)> issue;
    // What the key must hold at the end; nullopt means that it must read as missing.
    std::optional<std::string> kept;
  };
  const Case cases[] = {
      {"nothing", [](CacheStore&) {}, "loaded earlier"},
      {"an insert of another key",
       [](CacheStore& store) { Wait(store.Insert("other", std::string("other"))); },
       "loaded earlier"},
      {"an insert",
       [](CacheStore& store) { Wait(store.Insert("chart", std::string("refreshed"))); },
       "refreshed"},
      {"a removal", [](CacheStore& store) { Wait(store.Invalidate("chart")); }, std::nullopt},
      {"a removal with another key",
       [](CacheStore& store) {
         Wait(store.Invalidate(std::vector<std::string>{"other", "chart"}));
       },
       std::nullopt},
      {"a create",
       [](CacheStore& store) {
         Wait(store.GetOrCreate<std::string>("chart", [] { return std::string("created"); }));
       },
       "created"},
      {"another fetch",
       [&](CacheStore& store) {
         // This fetch ends while the outer one still waits for its reply, so the outer value
         // arrives last and replaces it.
         Wait(store.GetOrFetch<std::string>(
             "chart", [] { return async::Task<std::string>::FromResult("fetched later"); },
             expiry));
       },
       "loaded earlier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    // The cases share one store. A fresh chart left by the case before would be returned without a
    // fetch, and the wait for asked below would never end.
    Wait(store_->Invalidate(std::vector<std::string>{"chart", "other"}));
    async::TaskCompletionSource<> asked;
    async::TaskCompletionSource<std::string> reply;
    const std::function<async::Task<std::string>()> fetch = [&] {
      asked.SetResult();
      return reply.GetTask();
    };
    const auto loading = store_->GetOrFetch<std::string>("chart", fetch, expiry);
    // Once fetch has been called, the lookup has found no value and the reply is still open, so
    // what the case issues next surely falls between the two.
    Wait(asked.GetTask());
    c.issue(*store_);
    reply.SetResult("loaded earlier");
    EXPECT_EQ(Wait(loading), "loaded earlier");
    std::optional<std::string> kept;
    try {
      kept = Wait(store_->Get<std::string>("chart"));
    } catch (const core::KeyNotFoundError&) {
    }
    EXPECT_EQ(kept, c.kept);
  }
}

TEST_P(CacheStoreTest, GetOrCreateRunsTheCreatorOnceOnTheStoresThread) {
  std::thread::id creatorThread;
  int calls = 0;
  auto create = [&] {
    creatorThread = std::this_thread::get_id();
    ++calls;
    // A false result is a stored value like any other; a store that took it for nothing would call
    // the creator again.
    return false;
  };
  EXPECT_FALSE(Wait(store_->GetOrCreate<bool>("unit", create)));
  EXPECT_FALSE(Wait(store_->GetOrCreate<bool>("unit", create)));
  EXPECT_EQ(calls, 1);
  EXPECT_NE(creatorThread, std::this_thread::get_id());
}

TEST_P(CacheStoreTest, InjectedFaultsFailOneOperation) {
  Wait(store_->Insert("key", 1));
  struct Case {
    CacheOperation operation;
    std::function<async::Task<>()> run;
  };
  const Case cases[] = {
      {CacheOperation::Read, [&] { return Discard(store_->Get<int>("key")); }},
      {CacheOperation::Insert, [&] { return store_->Insert("key", 2); }},
      {CacheOperation::Invalidate, [&] { return store_->Invalidate("key"); }},
      {CacheOperation::Flush, [&] { return store_->Flush(); }},
  };
  for (const auto& [operation, run] : cases) {
    // The first run uses the fault up, so the same operation must succeed the second time.
    // Invalidate stands after Read in the list because its second run removes the key that the
    // reads need.
    store_->FailNext(operation);
    EXPECT_THROW(Wait(run()), CacheStoreError) << static_cast<int>(operation);
    EXPECT_NO_THROW(Wait(run())) << static_cast<int>(operation);
  }
}

TEST_P(CacheStoreTest, AFaultOnAKeyWaitsForAnOperationOnIt) {
  Wait(store_->Insert("first", 1));
  Wait(store_->Insert("second", 2));
  store_->FailNext(CacheOperation::Invalidate, "second");
  // The fault is bound to the other key, so this removal passes without using it up.
  Wait(store_->Invalidate("first"));
  EXPECT_THROW(Wait(store_->Invalidate(std::vector<std::string>{"unknown", "second"})),
               CacheStoreError);
  // The failed removal left the entry as it was. The fault is spent by then, so the same removal
  // works below.
  EXPECT_EQ(Wait(store_->Get<int>("second")), 2);
  Wait(store_->Invalidate("second"));
  EXPECT_THROW(Wait(store_->Get<int>("second")), core::KeyNotFoundError);
}

using PersistentStoreTest = CacheStoreTest;

TEST_P(PersistentStoreTest, SurvivesARestartWithoutItsExpiredEntries) {
  const auto clock = async::VirtualClock::Install();
  Wait(store_->Insert("kept", std::string("value")));
  Wait(store_->Insert("short", 1, core::TimeSpan::FromSeconds(10)));
  // Reaches the short entry's expiry exactly, so it has already expired when the store opens
  // again.
  clock->Advance(core::TimeSpan::FromSeconds(10));
  Restart();
  EXPECT_EQ(Wait(store_->Get<std::string>("kept")), "value");
  // Back before the expiry, the entry reads as missing only if the start-up purge removed it.
  async::VirtualClock::Install();
  EXPECT_THROW(Wait(store_->Get<int>("short")), core::KeyNotFoundError);
}

INSTANTIATE_TEST_SUITE_P(AllStores, CacheStoreTest,
                         ::testing::Values(StoreKind::Memory, StoreKind::File,
                                           StoreKind::Protected),
                         StoreName);
// Memory is left out, since the restart test needs entries that outlast the store object.
INSTANTIATE_TEST_SUITE_P(FileStores, PersistentStoreTest,
                         ::testing::Values(StoreKind::File, StoreKind::Protected), StoreName);

}  // namespace
}  // namespace platform::cache::test
