/*
 * Exercises an event that calls its handlers in the order they were added, and the two ways to
 * leave it: a token given to Remove, or a Connection that unsubscribes on Disconnect, on
 * destruction or when overwritten. Raise lets a handler's exception through, while RaiseEach
 * passes it to a callback and goes on. Later tests change the handler list during a raise, from
 * inside a handler and from other threads. There Disconnect has to wait for a handler running
 * elsewhere, but not for the one that calls it.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

struct Changed {
  int Value = 0;
};

TEST(EventTest, RaiseCallsHandlersInOrderAdded) {
  Event<Changed> event;
  std::vector<std::string> calls;
  event.Add([&](const Changed& e) { calls.push_back("a" + std::to_string(e.Value)); });
  event.Add([&](const Changed& e) { calls.push_back("b" + std::to_string(e.Value)); });

  EXPECT_TRUE(event.Raise(Changed{7}));
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventTest, RaiseWithoutHandlersReportsNoneRan) {
  Event<Changed> event;
  EXPECT_FALSE(event.HasHandlers());
  EXPECT_FALSE(event.Raise(Changed{}));

  const HandlerToken token = event.Add([](const Changed&) {});
  event.Remove(token);
  EXPECT_FALSE(event.HasHandlers());
  EXPECT_FALSE(event.Raise(Changed{}));
}

TEST(EventTest, RemoveTakesOnlyThatHandlerAndIgnoresUnknownTokens) {
  Event<Changed> event;
  int first = 0;
  int second = 0;
  const HandlerToken a = event.Add([&](const Changed&) { ++first; });
  event.Add([&](const Changed&) { ++second; });

  // Neither 999 nor a default token belongs to a handler here, so the next raise still reaches
  // both. Removing a twice below has to be just as harmless to the second handler.
  event.Remove(HandlerToken{999});
  event.Remove(HandlerToken{});
  event.Raise(Changed{});
  event.Remove(a);
  event.Remove(a);
  event.Raise(Changed{});

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(EventTest, SameHandlerAddedTwiceRunsTwiceAndIsRemovedOnceByToken) {
  Event<Changed> event;
  int count = 0;
  auto handler = [&](const Changed&) { ++count; };
  const HandlerToken first = event.Add(handler);
  event.Add(handler);
  event.Raise(Changed{});
  EXPECT_EQ(count, 2);

  // The token stands for one registration, not for the callable: the other copy stays, so the
  // count goes from 2 to 3 and not to 4.
  event.Remove(first);
  event.Raise(Changed{});
  EXPECT_EQ(count, 3);
}

TEST(EventTest, EmptyHandlerIsRejected) {
  Event<Changed> event;
  EXPECT_THROW(event.Add(Event<Changed>::Handler{}), ArgumentMissingError);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, ThrowingHandlerStopsRaiseAndReachesRaiser) {
  Event<Changed> event;
  int after = 0;
  // The throwing handler has to come first; after can stay 0 only if the exception ends the raise
  // before the second handler's turn.
  event.Add([](const Changed&) { throw std::runtime_error("boom"); });
  event.Add([&](const Changed&) { ++after; });

  EXPECT_THROW(event.Raise(Changed{}), std::runtime_error);
  EXPECT_EQ(after, 0);
}

TEST(EventTest, RaiseEachRunsEveryHandlerAndHandsOverEachError) {
  Event<Changed> event;
  std::vector<std::string> seen;
  event.Add([](const Changed&) { throw std::runtime_error("first"); });
  event.Add([&](const Changed&) { seen.emplace_back("ran"); });
  event.Add([](const Changed&) { throw std::logic_error("second"); });

  // The callback is called between handlers, not after all of them, which is why "ran" lands
  // between the two messages. The result is true although two of the three handlers threw.
  EXPECT_TRUE(event.RaiseEach(Changed{}, [&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      seen.emplace_back(caught.what());
    }
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "ran", "second"}));
}

TEST(EventTest, AHandlerRemovedBeforeItsTurnIsSkippedAndOneAddedRunsFromTheNextRaise) {
  Event<Changed> event;
  int added = 0;
  int removed = 0;
  Connection second;
  // The first raise disconnects the second handler before its turn and adds a counter that must
  // wait. The second raise runs that counter once and adds another one, again too late to run, so
  // added ends at 1.
  event.Add([&](const Changed&) {
    second.Disconnect();
    event.Add([&](const Changed&) { ++added; });
  });
  second = event.Subscribe([&](const Changed&) { ++removed; });

  event.Raise(Changed{});
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(added, 0);
  event.Raise(Changed{});
  EXPECT_EQ(added, 1);
}

TEST(EventTest, DisconnectWaitsForTheHandlerRunningOnAnotherThread) {
  Event<Changed> event;
  std::atomic<bool> entered{false};
  std::atomic<bool> disconnecting{false};
  std::atomic<bool> finished{false};
  Connection connection = event.Subscribe([&](const Changed&) {
    // Reports that the handler is running, then holds it there until the main thread is about to
    // disconnect, so that the two really overlap.
    entered.store(true);
    while (!disconnecting.load()) std::this_thread::yield();
    // Long enough that a disconnect which does not wait returns first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished.store(true);
  });
  std::thread raiser([&] { event.Raise(Changed{}); });
  while (!entered.load()) std::this_thread::yield();
  // Has to be set before Disconnect: the handler spins on this flag, and a Disconnect that waits
  // for the handler would otherwise never return.
  disconnecting.store(true);
  connection.Disconnect();
  // Checked before the join, because joining the raiser would also make finished true and hide a
  // Disconnect that did not wait.
  EXPECT_TRUE(finished.load());
  raiser.join();
}

TEST(EventTest, AHandlerMayDisconnectItselfAndOthersWhileRunning) {
  Event<Changed> event;
  int calls = 0;
  Connection self;
  Connection other = event.Subscribe([](const Changed&) {});
  // The handler reaches its own connection through the reference to self, assigned before the
  // first raise. Disconnecting itself must not wait for the running call to end, or the thread
  // would wait for itself forever.
  self = event.Subscribe([&](const Changed&) {
    ++calls;
    self.Disconnect();
    other.Disconnect();
  });
  event.Raise(Changed{});
  event.Raise(Changed{});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, ConnectionDisconnectsOnDestructionAndMoves) {
  Event<Changed> event;
  int count = 0;
  {
    Connection outer;
    {
      Connection inner = event.Subscribe([&](const Changed&) { ++count; });
      outer = std::move(inner);
      EXPECT_FALSE(
          inner.IsConnected());  // NOLINT(bugprone-use-after-move): the moved-from state is checked
    }
    // inner is already destroyed here, so a count of 1 shows that the move took the subscription
    // along. The second raise finds no handler, since outer has ended it.
    event.Raise(Changed{});
    EXPECT_TRUE(outer.IsConnected());
  }
  event.Raise(Changed{});
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(event.HasHandlers());
}

TEST(EventTest, MoveAssignmentEndsTheOverwrittenSubscription) {
  Event<Changed> event;
  int a = 0;
  int b = 0;
  Connection connection = event.Subscribe([&](const Changed&) { ++a; });
  // The new handler is subscribed before the assignment ends the old one, so both are registered
  // for a moment; no raise falls in between.
  connection = event.Subscribe([&](const Changed&) { ++b; });
  event.Raise(Changed{});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(EventTest, ConnectionMayOutliveTheEvent) {
  Connection connection;
  {
    Event<Changed> event;
    connection = event.Subscribe([](const Changed&) {});
  }
  connection.Disconnect();
  EXPECT_FALSE(connection.IsConnected());
}

TEST(EventTest, AWeakSubscriptionIsToldOnceWhenTheEventGoes) {
  WeakEvent<Changed> weak;
  int values = 0;
  int ends = 0;
  Connection live;
  {
    Event<Changed> event;
    weak = event.Weak();
    live = weak.Subscribe([&](const Changed&) { ++values; }, [&] { ++ends; });
    // Both handlers run in the single raise, giving 2 values. This one leaves before the event is
    // destroyed, so only live is told of the end and ends is 1.
    Connection left = weak.Subscribe([&](const Changed&) { ++values; }, [&] { ++ends; });
    event.Raise(Changed{});
    left.Disconnect();
  }
  EXPECT_EQ(values, 2);
  EXPECT_EQ(ends, 1);
  // Subscribing after the event is gone calls the end callback once more, taking ends to 2, and
  // returns a connection that is not connected.
  const Connection late = weak.Subscribe([&](const Changed&) { ++values; }, [&] { ++ends; });
  EXPECT_FALSE(late.IsConnected());
  EXPECT_EQ(ends, 2);
  live.Disconnect();
}

TEST(EventTest, ConcurrentSubscribeAndRaiseLoseNoHandler) {
  Event<Changed> event;
  std::atomic<int> calls{0};
  constexpr int Threads = 6;
  constexpr int PerThread = 200;
  std::atomic<bool> stop{false};

  std::thread raiser([&] {
    while (!stop.load()) event.Raise(Changed{});
  });
  std::vector<std::thread> writers;
  // Sized before the threads start and indexed by thread number, so each writer appends only to
  // its own vector and needs no lock.
  std::vector<std::vector<HandlerToken>> kept(Threads);
  for (int t = 0; t < Threads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < PerThread; ++i) {
        // Ends with each pass of the loop, so subscriptions come and go while the raiser runs;
        // only the handlers added by token remain.
        Connection temporary = event.Subscribe([&](const Changed&) { calls.fetch_add(1); });
        kept[t].push_back(event.Add([&](const Changed&) { calls.fetch_add(1); }));
      }
    });
  }
  for (auto& writer : writers) writer.join();
  stop.store(true);
  raiser.join();

  // Drops the calls counted during the race, whose number depends on timing. One raise then counts
  // the surviving handlers exactly: 6 * 200 = 1200.
  calls.store(0);
  EXPECT_TRUE(event.Raise(Changed{}));
  EXPECT_EQ(calls.load(), Threads * PerThread);

  std::vector<std::thread> removers;
  for (int t = 0; t < Threads; ++t) {
    removers.emplace_back([&, t] {
      for (HandlerToken token : kept[t]) event.Remove(token);
    });
  }
  for (auto& remover : removers) remover.join();
  EXPECT_FALSE(event.HasHandlers());
}

}  // namespace
}  // namespace platform::core
