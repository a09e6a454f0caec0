/*
 * Checks how services are registered by type and resolved, either from a ready object or from a
 * factory that runs at the first resolve. The fixture gives each test its own locator, while the
 * last two tests use the shared one from Locator::Current and reset it. Ids given to the greeters
 * tell which registration or which factory run made an object. The later tests cover failing
 * factories, circles between factories and resolves from several threads at once.
 */
#include "platform/locator/Locator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/locator/CapturingSink.h"

namespace platform::locator {
namespace {

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual int Id() const = 0;
};

class Greeter : public IGreeter {
 public:
  explicit Greeter(int id = 0) : id_(id) {}
  int Id() const override { return id_; }

 private:
  int id_;
};

struct Dependency {};
struct Dependent {
  std::shared_ptr<Dependency> Used;
};
// Empty types whose factories resolve each other, to form a circle.
struct CircleA {};
struct CircleB {};

class LocatorTest : public ::testing::Test {
 protected:
  Locator locator_;
};

TEST_F(LocatorTest, ResolvesExactlyTheRegisteredType) {
  EXPECT_EQ(locator_.GetService<IGreeter>(), nullptr);

  const auto greeter = std::make_shared<Greeter>(7);
  locator_.RegisterConstant<IGreeter>(greeter);

  // Resolving twice gives the same object both times, the one that was registered.
  EXPECT_EQ(locator_.GetService<IGreeter>(), greeter);
  EXPECT_EQ(locator_.GetService<IGreeter>(), greeter);
  // Registered by its interface, so the class itself is unknown.
  EXPECT_EQ(locator_.GetService<Greeter>(), nullptr);
}

TEST_F(LocatorTest, ARequiredServiceThatIsMissingFailsByItsName) {
  locator_.RegisterConstant<IGreeter>(std::make_shared<Greeter>(7));
  EXPECT_NE(locator_.GetRequiredService<IGreeter>(), nullptr);
  try {
    locator_.GetRequiredService<Greeter>();
    ADD_FAILURE() << "nothing is registered for the class";
  } catch (const core::InvalidOperationError& error) {
    // The message holds the full type name with its namespaces, so moving or renaming Greeter
    // changes the expected text.
    EXPECT_STREQ(error.what(),
                 "No service is registered for platform::locator::(anonymous namespace)::Greeter.");
  }
  // A registration alone is not enough: a factory that gives null counts as a missing service
  // here.
  locator_.RegisterLazy<Greeter>([]() -> std::shared_ptr<Greeter> { return nullptr; });
  EXPECT_THROW(locator_.GetRequiredService<Greeter>(), core::InvalidOperationError);
}

TEST_F(LocatorTest, FactoryRunsOnceOnFirstResolve) {
  int runs = 0;
  // The run's number becomes the greeter's id, so id 1 below shows that the object came from the
  // first run.
  locator_.RegisterLazy<IGreeter>([&runs] {
    ++runs;
    return std::make_shared<Greeter>(runs);
  });
  EXPECT_EQ(runs, 0);

  const auto first = locator_.GetService<IGreeter>();
  const auto second = locator_.GetService<IGreeter>();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->Id(), 1);
}

TEST_F(LocatorTest, RegisteringAgainReplaces) {
  locator_.RegisterLazy<IGreeter>([] { return std::make_shared<Greeter>(6); });
  // Replaces the factory above before anything was resolved, so the object made has id 9 and not
  // 6.
  locator_.RegisterLazy<IGreeter>([] { return std::make_shared<Greeter>(9); });
  const auto made = locator_.GetService<IGreeter>();
  EXPECT_EQ(made->Id(), 9);

  // An object already made lives on with its holders; later resolves get the new registration.
  locator_.RegisterConstant<IGreeter>(std::make_shared<Greeter>(3));
  EXPECT_EQ(made->Id(), 9);
  EXPECT_EQ(locator_.GetService<IGreeter>()->Id(), 3);
}

TEST_F(LocatorTest, FactoryResolvesItsDependencies) {
  // Registered before the Dependency it needs: the factory runs only at the resolve below, when
  // both are known.
  locator_.RegisterLazy<Dependent>(
      [this] { return std::make_shared<Dependent>(Dependent{locator_.GetService<Dependency>()}); });
  locator_.RegisterLazy<Dependency>([] { return std::make_shared<Dependency>(); });

  const auto dependent = locator_.GetService<Dependent>();
  ASSERT_NE(dependent->Used, nullptr);
  // The dependency made during the outer resolve is kept and shared, so asking for it directly
  // gives the same object.
  EXPECT_EQ(dependent->Used, locator_.GetService<Dependency>());
}

TEST_F(LocatorTest, FailedFactoryIsRunAgainByTheNextResolve) {
  int runs = 0;
  locator_.RegisterLazy<IGreeter>([&runs]() -> std::shared_ptr<IGreeter> {
    // The first run throws and leaves nothing stored. The second makes the greeter with id 2, and
    // the third resolve reuses it, so runs ends at 2.
    if (++runs == 1) throw std::runtime_error("not yet");
    return std::make_shared<Greeter>(runs);
  });

  EXPECT_THROW(locator_.GetService<IGreeter>(), std::runtime_error);
  EXPECT_EQ(locator_.GetService<IGreeter>()->Id(), 2);
  EXPECT_EQ(locator_.GetService<IGreeter>()->Id(), 2);
  EXPECT_EQ(runs, 2);
}

TEST_F(LocatorTest, FactoryNeedingItsOwnServiceFails) {
  // Directly, and through a second service.
  locator_.RegisterLazy<Dependency>([this] {
    // Asks for the service while it is still being made, which must throw and not recurse without
    // end.
    locator_.GetService<Dependency>();
    return std::make_shared<Dependency>();
  });
  EXPECT_THROW(locator_.GetService<Dependency>(), core::InvalidOperationError);

  locator_.RegisterLazy<CircleA>([this] {
    locator_.GetService<CircleB>();
    return std::make_shared<CircleA>();
  });
  locator_.RegisterLazy<CircleB>([this] {
    locator_.GetService<CircleA>();
    return std::make_shared<CircleB>();
  });
  EXPECT_THROW(locator_.GetService<CircleA>(), core::InvalidOperationError);
  // The failed resolve above stored neither service, so the circle is met again when entered from
  // the other side.
  EXPECT_THROW(locator_.GetService<CircleB>(), core::InvalidOperationError);
}

TEST_F(LocatorTest, MissingFactoryIsRejected) {
  // A null factory is refused when it is registered, not at the first resolve.
  EXPECT_THROW(locator_.RegisterLazy<IGreeter>(nullptr), core::ArgumentMissingError);
}

TEST_F(LocatorTest, ConcurrentFirstResolvesRunTheFactoryOnce) {
  constexpr int kThreads = 16;
  std::atomic<int> runs = 0;
  std::atomic<int> failures = 0;
  // The first run fails, so threads waiting on it must retry rather than give up or run twice.
  locator_.RegisterLazy<IGreeter>([&]() -> std::shared_ptr<IGreeter> {
    const int run = ++runs;
    // Long enough for the other threads to arrive while the factory runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (run == 1) throw std::runtime_error("first run fails");
    return std::make_shared<Greeter>(run);
  });

  // Holds every thread until all 16 have arrived, so that their resolves compete for the first
  // run.
  std::latch start(kThreads);
  // One slot for each thread, sized beforehand, so the threads write without a lock and no slot
  // moves.
  std::vector<std::shared_ptr<IGreeter>> resolved(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      try {
        resolved[i] = locator_.GetService<IGreeter>();
      } catch (const std::runtime_error&) {
        // Only the thread that ran the failing factory gets its exception; its slot stays null.
        ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();

  // One failed run and one that succeeded: one thread counts a failure and the other 15 share the
  // greeter with id 2.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(failures, 1);
  std::shared_ptr<IGreeter> made;
  for (const auto& service : resolved) {
    // Passes over the empty slot of the thread whose run failed.
    if (!service) continue;
    if (!made) made = service;
    EXPECT_EQ(service, made);
  }
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Id(), 2);
}

TEST_F(LocatorTest, CircleAcrossThreadsFailsInsteadOfDeadlocking) {
  std::promise<void> bStarted;
  // The factory of CircleB can run more than once, and setting a promise a second time would
  // throw.
  std::once_flag bStartedOnce;
  const auto bStartedSeen = bStarted.get_future().share();
  // Has two uses: it makes only the first run of A's factory wait, and it tells the main thread
  // that this run has begun.
  std::atomic<bool> aWaitedOnce = false;
  locator_.RegisterLazy<CircleA>([&, this] {
    // Keeps A in the making until B's factory has started on the other thread, so that each then
    // asks for a service the other is making.
    if (!aWaitedOnce.exchange(true)) bStartedSeen.wait();
    locator_.GetService<CircleB>();
    return std::make_shared<CircleA>();
  });
  locator_.RegisterLazy<CircleB>([&, this] {
    std::call_once(bStartedOnce, [&] { bStarted.set_value(); });
    locator_.GetService<CircleA>();
    return std::make_shared<CircleB>();
  });

  // The async launch policy gives the resolve its own thread; a deferred one would not start
  // before get, and the loop below would spin forever.
  auto resolveA = std::async(std::launch::async, [this] { locator_.GetService<CircleA>(); });
  // B starts only once A is being made, so the two factories really overlap.
  while (!aWaitedOnce) std::this_thread::yield();
  auto resolveB = std::async(std::launch::async, [this] { locator_.GetService<CircleB>(); });

  // The future rethrows here what the resolve threw on its thread.
  EXPECT_THROW(resolveA.get(), core::InvalidOperationError);
  EXPECT_THROW(resolveB.get(), core::InvalidOperationError);
}

TEST(LocatorCurrentTest, ResetLeavesOnlyTheLogManager) {
  Locator& current = Locator::Current();
  EXPECT_EQ(&current, &Locator::Current());
  current.RegisterConstant<Dependency>(std::make_shared<Dependency>());

  current.Reset();

  // Reset drops what was registered above but leaves the process's own log manager resolvable.
  EXPECT_EQ(current.GetService<Dependency>(), nullptr);
  EXPECT_EQ(current.GetService<LogManager>(), LogManager::Instance());
}

TEST(LocatorCurrentTest, HandsOutPerClassAndDefaultLoggers) {
  Locator& current = Locator::Current();
  // The current locator is shared between tests, so start from a known state.
  current.Reset();
  EXPECT_EQ(current.GetLogger<Greeter>()->Name(), "Greeter");
  EXPECT_EQ(current.GetDefaultLogger()->Name(), LogManager::kDefaultLoggerName);

  const auto sink = std::make_shared<CapturingSink>();
  // Loggers come from the registered manager, so replacing it sends the next line to this sink.
  current.RegisterConstant<LogManager>(LogManager::Create(sink));
  current.GetLogger<Greeter>()->Info("through the registered manager");
  // Done before the assertions, since a failed ASSERT leaves the test at once and would keep this
  // manager registered for later tests.
  current.Reset();

  ASSERT_EQ(sink->Records().size(), 1u);
  EXPECT_EQ(sink->Records()[0].LoggerName, "Greeter");
}

}  // namespace
}  // namespace platform::locator
