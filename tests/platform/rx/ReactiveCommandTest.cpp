/*
 * Checks commands that wrap a synchronous, task-based or coroutine body and publish their results,
 * errors, running state and availability as streams. Executing a command gives a cold execution,
 * whose body starts once it is launched, subscribed or awaited. Most tests use an immediate output
 * scheduler, so everything published can be compared right after the call. The tests that use the
 * main thread as output must run the main loop first. Task completion sources hold a body open,
 * which lets a test act while the command runs. The last tests cover the plain command without
 * streams.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Command.h"
#include "platform/rx/InvokeCommand.h"
#include "platform/rx/Map.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TaskObservables.h"
#include "platform/rx/VirtualTimeScheduler.h"

namespace platform::rx {
namespace {

using async::Task;
using async::TaskCompletionSource;

// Publishes inside the call that causes the change, so tests using it need no main loop to see a
// command's output.
const CommandOptions kImmediate{.OutputScheduler = Schedulers::Immediate()};

// Records what a command publishes.
template <class P, class R>
struct Probe {
  // The handlers capture this, so a probe has to stay where it was constructed. Both state vectors
  // begin with the value that is current at subscription, which is why expected sequences start
  // with the idle state.
  explicit Probe(const std::shared_ptr<ReactiveCommand<P, R>>& command) {
    subscriptions.push_back(
        command->IsExecuting().Subscribe([this](bool v) { executing.push_back(v); }));
    subscriptions.push_back(
        command->CanExecuteChanges().Subscribe([this](bool v) { canExecute.push_back(v); }));
    subscriptions.push_back(
        command->Results().Subscribe([this](const R& r) { results.push_back(r); }));
    subscriptions.push_back(command->Errors().Subscribe(
        [this](std::exception_ptr e) { errors.push_back(core::MessageOf(e)); }));
  }
  std::vector<bool> executing;
  std::vector<bool> canExecute;
  std::vector<R> results;
  std::vector<std::string> errors;
  // Declared last and so destroyed first: the handlers are gone before the vectors they write to.
  std::vector<core::Connection> subscriptions;
};

TEST(ReactiveCommandTest, SynchronousActionPublishesOneUnitPerExecution) {
  int runs = 0;
  auto command = ReactiveCommand<>::Create([&] { ++runs; }, kImmediate);
  Probe probe(command);
  command->Execute().Launch();
  command->Execute().Launch();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(probe.results.size(), 2u);
  // The leading false is the state at subscription, and each run then adds true and false.
  EXPECT_EQ(probe.executing, (std::vector<bool>{false, true, false, true, false}));
}

// Each start runs the body anew. Subscribing makes the run count 1 and gives 1 + 10 = 11, and
// starting the same execution again gives 2 + 10 = 12.
TEST(ReactiveCommandTest, BodyStartsOnlyWhenSubscribedOrAwaited) {
  int runs = 0;
  auto command = ReactiveCommand<int, int>::Create([&](int p) { return ++runs + p; }, kImmediate);
  Execution<int> execution = command->Execute(10);
  EXPECT_EQ(runs, 0);
  int result = 0;
  const auto subscription = execution.Subscribe([&](int r) { result = r; });
  EXPECT_EQ(result, 11);
  EXPECT_EQ(async::Wait(execution.Start()), 12);
}

TEST(ReactiveCommandTest, OverlappingExecutionsEachRunAndKeepExecutingTrueUntilTheLastEnds) {
  TaskCompletionSource<std::string> first;
  TaskCompletionSource<std::string> second;
  // These copies share their state with the two sources above, so setting a result on "first"
  // completes the task handed out from index 0.
  std::vector<TaskCompletionSource<std::string>> pending{first, second};
  std::size_t next = 0;
  auto command = ReactiveCommand<Unit, std::string>::Create(
      [&]() -> Task<std::string> { return pending[next++].GetTask(); }, kImmediate);
  Probe probe(command);
  command->Execute().Launch();
  EXPECT_FALSE(command->CanExecuteNow());
  // Availability is false here, yet an explicit execution still runs. It does not repeat true on
  // the running state, which changes just when the first run starts and when the last one ends.
  command->Execute().Launch();
  EXPECT_EQ(next, 2u);
  first.SetResult("first");
  EXPECT_TRUE(command->IsExecutingNow());
  second.SetResult("second");
  EXPECT_FALSE(command->IsExecutingNow());
  EXPECT_EQ(probe.results, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(probe.executing, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(probe.canExecute, (std::vector<bool>{true, false, true}));
}

// One failure takes two routes, once to the command's error stream and once to the subscriber of
// this execution. It publishes no result, and the command is available again afterwards.
TEST(ReactiveCommandTest, FailureGoesOnceToErrorsAndFailsTheExecution) {
  auto command = ReactiveCommand<Unit, int>::Create(
      []() -> int { throw std::runtime_error("server down"); }, kImmediate);
  Probe probe(command);
  std::string executionFailure;
  const auto execution = command->Execute().Subscribe(
      {}, [&](std::exception_ptr e) { executionFailure = core::MessageOf(e); });
  EXPECT_EQ(probe.errors, std::vector<std::string>{"server down"});
  EXPECT_EQ(executionFailure, "server down");
  EXPECT_TRUE(probe.results.empty());
  EXPECT_EQ(probe.executing, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(command->CanExecuteNow());
}

TEST(ReactiveCommandTest, AFailureNobodyObservesIsLoggedAndReportedAndDoesNotEndTheProcess) {
  auto sink = std::make_shared<locator::CapturingSink>();
  const auto logs = locator::LogManager::Instance();
  // The log sink is shared by the whole process, so the old one is kept and put back before the
  // assertions, one of which can leave the test early.
  const auto previousSink = logs->Sink();
  logs->SetSink(sink);
  std::vector<std::string> reported;
  core::Connection connection = async::UnhandledError().Subscribe(
      [&](const async::UnhandledErrorArgs& a) { reported.push_back(core::MessageOf(a.Error)); });
  auto command = ReactiveCommand<>::Create(
      []() -> Task<> { throw std::runtime_error("flag write failed"); }, kImmediate);
  // An error handler on the execution does not count as observing the command's errors, so the
  // failure is still logged and reported.
  const auto execution = command->Execute().Subscribe([](Unit) {}, [](std::exception_ptr) {});
  logs->SetSink(previousSink);
  EXPECT_EQ(reported, std::vector<std::string>{"flag write failed"});
  const auto records = sink->Records();
  // Stops the test on a wrong size, because the next lines read the first record.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Level, locator::LogLevel::Error);
  EXPECT_EQ(records[0].ErrorMessage, "flag write failed");
}

// The owner that subscribed the handler is gone, and the command with it, when the execution
// fails: the handler still gets the failure, and goes once nothing runs.
TEST(ReactiveCommandTest, AnErrorHandlerOutlivesTheCommandUntilItsLastExecutionHasFailed) {
  auto sink = std::make_shared<locator::CapturingSink>();
  const auto logs = locator::LogManager::Instance();
  const auto previousSink = logs->Sink();
  logs->SetSink(sink);
  auto running = std::make_optional<TaskCompletionSource<Unit>>();
  auto command =
      ReactiveCommand<>::Create([task = running->GetTask()] { return task; }, kImmediate);
  std::vector<std::string> handled;
  // Measures the handler's lifetime. The pointer is moved into the handler, so the weak pointer
  // expires when the handler itself is destroyed.
  auto held = std::make_shared<int>(0);
  const std::weak_ptr<int> handler = held;
  command->HandleErrors([&handled, held = std::move(held)](std::exception_ptr e) {
    handled.push_back(core::MessageOf(e));
  });
  command->Execute().Launch();
  command.reset();
  // The command is gone, but the unfinished execution still keeps its error handler alive.
  EXPECT_FALSE(handler.expired());
  running->SetError(std::make_exception_ptr(std::runtime_error("store failed")));
  running.reset();
  logs->SetSink(previousSink);
  EXPECT_EQ(handled, std::vector<std::string>{"store failed"});
  // A failure that reached a handler must not be logged as unobserved as well.
  EXPECT_TRUE(sink->Records().empty()) << sink->Records()[0].Text;
  EXPECT_TRUE(handler.expired());
}

// Availability needs both a true condition and no running execution. It goes false, true when the
// fields are filled, false during the run, and true again after it.
TEST(ReactiveCommandTest, CanExecuteFollowsTheConditionAndRunningExecutions) {
  BehaviorSubject<bool> fieldsFilled(false);
  TaskCompletionSource<Unit> running;
  auto command = ReactiveCommand<>::Create(
      [&] { return running.GetTask(); },
      {.CanExecute = fieldsFilled, .OutputScheduler = Schedulers::Immediate()});
  int changedEvents = 0;
  core::Connection c =
      command->CanExecuteChanged().Subscribe([&](const auto&) { ++changedEvents; });
  Probe probe(command);
  EXPECT_FALSE(command->CanExecute(core::Value()));
  fieldsFilled.OnNext(true);
  EXPECT_TRUE(command->CanExecute(core::Value()));
  command->Execute().Launch();
  EXPECT_FALSE(command->CanExecuteNow());
  running.SetResult(Unit{});
  EXPECT_TRUE(command->CanExecuteNow());
  EXPECT_EQ(probe.canExecute, (std::vector<bool>{false, true, false, true}));
  // The stream gives four values but the event fires three times, because the event does not
  // announce the state at subscription.
  EXPECT_EQ(changedEvents, 3);
}

// The condition guides callers that ask first. A direct execution does not consult it.
TEST(ReactiveCommandTest, ExplicitExecutionRunsEvenWhenItCannotExecute) {
  BehaviorSubject<bool> never(false);
  int runs = 0;
  auto command = ReactiveCommand<>::Create(
      [&] { ++runs; }, {.CanExecute = never, .OutputScheduler = Schedulers::Immediate()});
  command->Execute().Launch();
  EXPECT_EQ(runs, 1);
}

// A value that arrives during a run is dropped, not queued: 6 is lost, while 12 finds the command
// idle and runs.
TEST(ReactiveCommandTest, InvokeCommandDropsValuesWhileTheCommandRuns) {
  std::vector<TaskCompletionSource<int>> loads;
  std::vector<int> parameters;
  auto command = ReactiveCommand<int, int>::Create(
      [&](int months) {
        parameters.push_back(months);
        loads.emplace_back();
        return loads.back().GetTask();
      },
      kImmediate);
  Subject<int> months;
  const auto invoking = months | InvokeCommand(command);
  months.OnNext(3);
  months.OnNext(6);
  loads[0].SetResult(3);
  months.OnNext(12);
  EXPECT_EQ(parameters, (std::vector<int>{3, 12}));
  loads[1].SetResult(12);
}

TEST(ReactiveCommandTest, InvokeCommandWithAFixedParameter) {
  std::vector<std::string> texts;
  auto command = ReactiveCommand<std::string, Unit>::Create(
      [&](const std::string& text) { texts.push_back(text); }, kImmediate);
  Subject<Unit> trigger;
  // The trigger only says when to run, and the fixed value takes the place of whatever the trigger
  // carries.
  const auto invoking = trigger | InvokeCommand(command, std::string("search"));
  trigger.OnNext(Unit{});
  EXPECT_EQ(texts, std::vector<std::string>{"search"});
}

// A command whose executions each wait for the test to end them.
struct HeldCommand {
  // The body captures this, so the object must not be copied or moved. The command is declared
  // last, so the two containers exist before it and outlive it.
  HeldCommand()
      : command(ReactiveCommand<int, int>::Create(
            [this](int value) {
              parameters.push_back(value);
              runs.emplace_back();
              return runs.back().GetTask();
            },
            kImmediate)) {}
  // Runs are numbered in the order they started, and each one returns its own parameter. An index
  // that has not started yet throws.
  void EndRun(std::size_t index) { runs.at(index).SetResult(parameters.at(index)); }

  std::vector<int> parameters;
  // Ending a run can start the next one inside SetResult, which appends here while the old element
  // is still in use. A deque keeps references to its elements valid on append, where a vector
  // could move them.
  std::deque<TaskCompletionSource<int>> runs;
  std::shared_ptr<ReactiveCommand<int, int>> command;
};

// Just the newest waiting value counts: 6, 12, 9 during the run of 3 leads to one more run, with
// 9. If the newest value equals the one that is running, as in 6, 3, no second run follows.
TEST(ReactiveCommandTest, InvokeCommandLatestRunsTheNewestValueThatCameWhileTheCommandRan) {
  struct Case {
    const char* Name;
    std::vector<int> WhileRunning;
    std::vector<int> Executed;
  };
  const std::vector<Case> cases = {
      {"nothing came", {}, {3}},
      {"one value", {6}, {3, 6}},
      {"the newest of several, once", {6, 12, 9}, {3, 9}},
      {"back to the running value", {6, 3}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeldCommand held;
    Subject<int> months;
    const auto invoking = months | InvokeCommandLatest(held.command);
    months.OnNext(3);
    for (int value : c.WhileRunning) months.OnNext(value);
    held.EndRun(0);
    // Cases that expect no second run have nothing more to end.
    if (held.runs.size() > 1) held.EndRun(1);
    EXPECT_EQ(held.parameters, c.Executed);
  }
}

// The waiting value starts when the command becomes idle, not when the run that blocked it ends.
// Here 6 waits for the run of 3 and also for the explicit run of 4.
TEST(ReactiveCommandTest, InvokeCommandLatestWaitsForEveryExecutionAlsoExplicitOnes) {
  HeldCommand held;
  Subject<int> months;
  const auto invoking = months | InvokeCommandLatest(held.command);
  months.OnNext(3);
  held.command->Execute(4).Launch();
  months.OnNext(6);
  held.EndRun(0);
  EXPECT_EQ(held.parameters, (std::vector<int>{3, 4})) << "one execution still runs";
  held.EndRun(1);
  EXPECT_EQ(held.parameters, (std::vector<int>{3, 4, 6}));
  held.EndRun(2);
}

// The comparison uses the values of the stream, not the fixed parameter, which is 1 each time.
// After "second" and "first" the newest value equals the running one, so nothing more runs. Then
// "second" starts at once, and "third" waits and starts when that run ends, giving three runs.
TEST(ReactiveCommandTest, InvokeCommandLatestWithAFixedParameterComparesTheValues) {
  HeldCommand held;
  Subject<std::string> entities;
  const auto invoking = entities | InvokeCommandLatest(held.command, 1);
  entities.OnNext("first");
  entities.OnNext("second");
  entities.OnNext("first");
  held.EndRun(0);
  EXPECT_EQ(held.parameters, std::vector<int>{1});
  entities.OnNext("second");
  entities.OnNext("third");
  held.EndRun(1);
  EXPECT_EQ(held.parameters, (std::vector<int>{1, 1, 1}));
  held.EndRun(2);
}

TEST(ReactiveCommandTest, InvokeCommandLatestForgetsTheWaitingValueWhenTheSubscriptionEnds) {
  HeldCommand held;
  Subject<int> months;
  auto invoking = months | InvokeCommandLatest(held.command);
  months.OnNext(3);
  months.OnNext(6);
  // The waiting 6 belongs to the subscription and goes with it. The running 3 can still end, but
  // starts nothing afterwards.
  invoking.Disconnect();
  held.EndRun(0);
  EXPECT_EQ(held.parameters, std::vector<int>{3});
}

// The published streams go through the main loop, while the awaited task completes without it. If
// the task depended on the loop, this blocking wait would never return.
TEST(ReactiveCommandTest, DefaultOutputIsTheMainThreadButAwaitingDoesNotNeedIt) {
  auto command = ReactiveCommand<Unit, int>::Create(
      []() { return async::RunOnThreadPool([] { return 42; }); });
  Probe probe(command);
  // The main thread blocks on the execution: the result must arrive without the main loop.
  EXPECT_EQ(async::Wait(command->Execute().Start()), 42);
  EXPECT_TRUE(probe.results.empty());
  // Only now do the result and the running states reach the probe.
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(probe.results, std::vector<int>{42});
  EXPECT_EQ(probe.executing, (std::vector<bool>{false, true, false}));
}

TEST(ReactiveCommandTest, SubscribedExecutionDeliversOnTheOutputScheduler) {
  auto command = ReactiveCommand<Unit, int>::Create([] { return 7; });
  std::vector<std::string> order;
  const auto results = command->Results().Subscribe([&](int) { order.push_back("results"); });
  const auto execution = command->Execute().Subscribe([&](int) { order.push_back("execution"); });
  EXPECT_TRUE(order.empty());
  async::MainLoop::Instance().RunUntilIdle();
  // Both deliveries wait for the main loop, and the command's own result stream comes before the
  // subscriber of the single execution.
  EXPECT_EQ(order, (std::vector<std::string>{"results", "execution"}));
}

TEST(ReactiveCommandTest, AReplacedMainThreadSchedulerBecomesTheDefaultOutput) {
  auto virtualMain = std::make_shared<VirtualTimeScheduler>();
  Schedulers::SetMainThread(virtualMain);
  auto command = ReactiveCommand<Unit, int>::Create([] { return 3; });
  // Cleared before the command runs, so the delivery below shows that the command took its
  // scheduler when it was created.
  Schedulers::SetMainThread(nullptr);
  std::vector<int> results;
  const auto subscription = command->Results().Subscribe([&](int r) { results.push_back(r); });
  command->Execute().Launch();
  EXPECT_TRUE(results.empty());
  virtualMain->RunDue();
  EXPECT_EQ(results, std::vector<int>{3});
}

TEST(ReactiveCommandTest, AwaitingFromACoroutineGivesTheResultOrThrows) {
  auto ok = ReactiveCommand<int, int>::Create([](int p) { return p * 2; }, kImmediate);
  auto failing = ReactiveCommand<>::Create([] { throw core::InvalidOperationError("no subject"); },
                                           kImmediate);
  const auto errors = failing->Errors().Subscribe([](std::exception_ptr) {});
  // The commands are parameters and not captures, because a coroutine frame keeps its parameters,
  // whereas captures live in the lambda object and end with it.
  auto flow = [](std::shared_ptr<ReactiveCommand<int, int>> ok,
                 std::shared_ptr<ReactiveCommand<>> failing) -> Task<std::string> {
    const int doubled = co_await ok->Execute(21);
    try {
      co_await failing->Execute();
    } catch (const core::InvalidOperationError& e) {
      co_return std::to_string(doubled) + " " + e.Message();
    }
    co_return "no failure";
  };
  // The first await gives 21 * 2 = 42. The second rethrows the body's exception with its type
  // intact, so the typed catch applies.
  EXPECT_EQ(async::MainLoop::Instance().RunUntil(flow(ok, failing)), "42 no subject");
}

// The outer body does not catch the failure of the inner execution it awaits, so the same failure
// ends both bodies and each command publishes it on its own error stream.
TEST(ReactiveCommandTest, AnInnerFailureReachesTheInnerAndTheOuterCommand) {
  auto inner =
      ReactiveCommand<>::Create([] { throw std::runtime_error("sync failed"); }, kImmediate);
  auto outer = ReactiveCommand<>::Create(
      // The command keeps its body while it runs.
      // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
      [inner]() -> Task<> { co_await inner->Execute(); }, kImmediate);
  Probe innerProbe(inner);
  Probe outerProbe(outer);
  const auto execution = outer->Execute().Subscribe({}, [](std::exception_ptr) {});
  EXPECT_EQ(innerProbe.errors, std::vector<std::string>{"sync failed"});
  EXPECT_EQ(outerProbe.errors, std::vector<std::string>{"sync failed"});
}

TEST(ReactiveCommandTest, CombinedBusyStateStaysTrueThroughAnOuterRunThatRunsTheInner) {
  TaskCompletionSource<bool> download;
  auto sync = ReactiveCommand<Unit, bool>::Create([&] { return download.GetTask(); }, kImmediate);
  auto fullSync = ReactiveCommand<Unit, bool>::Create(
      // The command keeps its body while it runs.
      // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
      [sync]() -> Task<bool> { co_return co_await sync->Execute(); }, kImmediate);
  std::vector<bool> busy;
  const auto busyState =
      CombineLatest(fullSync->IsExecuting(), sync->IsExecuting(), [](bool a, bool b) {
        return a || b;
      }).Subscribe([&](bool v) { busy.push_back(v); });
  bool result = false;
  const auto execution = fullSync->Execute().Subscribe([&](bool r) { result = r; });
  download.SetResult(true);
  // The outer body started on the main thread, so its await resumes there.
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(result);
  // Starts idle. The outer start, the inner start and the inner end each give true, because the
  // outer command runs throughout, and the outer end gives false. Repeated values are kept, so a
  // brief false between the two commands would show up here.
  EXPECT_EQ(busy, (std::vector<bool>{false, true, true, true, false}));
}

TEST(ReactiveCommandTest, ToolkitFaceUnboxesTheParameter) {
  std::vector<int> seen;
  auto command = ReactiveCommand<int, Unit>::Create([&](int v) { seen.push_back(v); }, kImmediate);
  ICommand& face = *command;
  face.Execute(core::Value(5));
  // A value of the wrong type throws to the caller before the body runs, so just the 5 is
  // recorded.
  EXPECT_THROW(face.Execute(core::Value("five")), core::InvalidCastError);
  EXPECT_EQ(seen, std::vector<int>{5});
}

TEST(ReactiveCommandTest, DisposingTheExecutionCancelsTheBodysToken) {
  async::CancellationToken seen;
  TaskCompletionSource<Unit> running;
  auto command = ReactiveCommand<>::Create(
      [&](async::CancellationToken token) {
        seen = token;
        return running.GetTask();
      },
      kImmediate);
  core::Connection execution = command->Execute().Subscribe();
  EXPECT_FALSE(seen.IsCancelled());
  execution.Disconnect();
  EXPECT_TRUE(seen.IsCancelled());
  // Disposing merely signals the token. This body ignores it, so its task stays open until the
  // test ends it.
  running.SetResult(Unit{});
}

TEST(ReactiveCommandTest, ABodyReadsItsParameterAfterTheCallersValueIsGone) {
  // Longer than the small-string buffer, so a freed copy shows under the sanitizers.
  const std::string text(100, 'x');
  enum class Path { Toolkit, Invoke };
  // Runs the same check through the untyped command interface and through a stream, since both
  // have to keep the parameter alive for a suspended body.
  for (const Path path : {Path::Toolkit, Path::Invoke}) {
    TaskCompletionSource<Unit> gate;
    std::string seen;
    auto command = ReactiveCommand<std::string, Unit>::Create(
        // A reference on purpose: the command keeps the value, and this lambda, until the body
        // ends.
        // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters,cppcoreguidelines-avoid-capturing-lambda-coroutines)
        [&](const std::string& parameter) -> Task<> {
          co_await gate.GetTask();
          seen = parameter;
        },
        kImmediate);
    Subject<std::string> texts;
    auto invoking = texts | InvokeCommand(command);
    if (path == Path::Toolkit) {
      // The boxed value is a temporary that is gone after this statement, while the body still
      // waits at the gate.
      static_cast<ICommand&>(*command).Execute(core::Value(text));
    } else {
      texts.OnNext(text);
    }
    // Opening the gate lets the body go on, and the main loop then runs the part that reads the
    // reference.
    gate.SetResult(Unit{});
    async::MainLoop::Instance().RunUntilIdle();
    EXPECT_EQ(seen, text);
  }
}

// One execution is started by an awaiting caller and one through the untyped interface. Destroying
// the command signals the tokens of both.
TEST(ReactiveCommandTest, DestroyingTheCommandCancelsItsRunningBodies) {
  std::vector<async::CancellationToken> tokens;
  TaskCompletionSource<Unit> running;
  auto command = ReactiveCommand<>::Create(
      [&](async::CancellationToken token) {
        tokens.push_back(token);
        return running.GetTask();
      },
      kImmediate);
  const Task<Unit> awaited = command->Execute().Start();
  static_cast<ICommand&>(*command).Execute(core::Value());
  // Stops the test if a body did not start, as both tokens are read by index below.
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_FALSE(tokens[0].IsCancelled());
  command.reset();
  EXPECT_TRUE(tokens[0].IsCancelled());
  EXPECT_TRUE(tokens[1].IsCancelled());
  running.SetResult(Unit{});
  // Cancelling does not force an outcome: the body ignored its token and finished normally, so the
  // awaiting caller still gets success after the command is gone.
  EXPECT_TRUE(awaited.IsCompletedSuccessfully());
}

// The condition is evaluated when it is asked for. Changing the flag announces nothing by itself,
// so the owner has to call ChangeCanExecute to make listeners ask again, which gives the single
// event counted here.
TEST(CommandTest, PlainCommandRunsItsHandlerAndAsksItsCondition) {
  bool enabled = false;
  int runs = 0;
  Command command([&] { ++runs; }, [&] { return enabled; });
  int changed = 0;
  core::Connection c = command.CanExecuteChanged().Subscribe([&](const auto&) { ++changed; });
  EXPECT_FALSE(command.CanExecute(core::Value()));
  enabled = true;
  command.ChangeCanExecute();
  EXPECT_TRUE(command.CanExecute(core::Value()));
  command.Execute(core::Value());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(changed, 1);
}

TEST(CommandTest, AsynchronousHandlerIsStartedWithoutWaitingAndItsFailureReported) {
  std::vector<std::string> reported;
  core::Connection connection = async::UnhandledError().Subscribe(
      [&](const async::UnhandledErrorArgs& a) { reported.push_back(core::MessageOf(a.Error)); });
  TaskCompletionSource<> refresh;
  Command command([&](const core::Value&) { return refresh.GetTask(); });
  // Returns while the handler's task is still open, so nobody is left to receive a later failure.
  // It goes to the unhandled error event as soon as the task fails, with no main loop involved.
  command.Execute(core::Value());
  EXPECT_TRUE(reported.empty());
  refresh.SetError(std::make_exception_ptr(std::runtime_error("refresh failed")));
  EXPECT_EQ(reported, std::vector<std::string>{"refresh failed"});
}

}  // namespace
}  // namespace platform::rx
