/*
 * Exercises coroutine tasks and the flows that drive them: step order, errors and exceptions
 * handed to the awaiter, cancellation, waits and the freeing of frames. RunTask returns a task's
 * result, while StartFlow and StartDetached run a body to its first real suspension and then
 * return to the test. What a flow waits for comes from a pooled runner, from a ManualScheduler
 * ticked by hand, or from a callback the test stores and calls later. The last two let a test
 * choose the moment a flow goes on and look at its state in between.
 */
#include "platform/task.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.hpp"
#include "platform/frame_scheduler.hpp"
#include "platform/headless/await.hpp"
#include "platform/headless/memory_file_system.hpp"
#include "platform/main_queue.hpp"
#include "platform/manual_scheduler.hpp"
#include "platform/result.hpp"
#include "platform/tasks.hpp"

namespace tinfold::platform {
namespace {

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// The path is taken by value so that the coroutine frame owns it across the suspension. `files` is
// only referenced and must outlive the task. A read error is returned as the result's error, but
// text that is not a number makes stoi throw.
Task<Result<int>> ReadNumber(FileSystem& files, std::string path) {
  auto bytes = co_await files.ReadAll(path);
  if (!bytes) co_return std::unexpected(bytes.error());
  co_return std::stoi(std::string(bytes->begin(), bytes->end()));
}

TEST(Task, FlowRunsItsStepsInOrderAndResumesOnTheMainThread) {
  PooledTaskRunner runner(2);
  MemoryFileSystem files(runner);
  std::vector<std::string> steps;
  // Ids are noted after a file write and after a background job, then compared with the test's own
  // thread: the work may run in the pool, but the flow must continue on the thread that called
  // RunTask.
  std::vector<std::thread::id> threads;
  auto flow = [&]() -> Task<Result<int>> {
    auto written = co_await files.WriteAll("n.txt", Text("20"));
    if (!written) co_return std::unexpected(written.error());
    steps.push_back("written");
    threads.push_back(std::this_thread::get_id());
    auto number = co_await ReadNumber(files, "n.txt");
    if (!number) co_return number;
    steps.push_back("read");
    // The job holds a copy of the number, so it does not touch the flow's frame from a pool
    // thread. The value goes 20 from the file, 40 from the job, 42 after the final addition.
    auto work = [n = *number] { return n * 2; };
    auto doubled = co_await runner.Background(std::move(work));
    steps.push_back("computed");
    threads.push_back(std::this_thread::get_id());
    co_return doubled + 2;
  };
  auto result = RunTask(runner, flow());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 42);
  EXPECT_EQ(steps, (std::vector<std::string>{"written", "read", "computed"}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Task, ErrorsReachTheAwaitingFlow) {
  PooledTaskRunner runner(1);
  MemoryFileSystem files(runner);
  auto result = RunTask(runner, ReadNumber(files, "missing.txt"));
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().Message.find("missing.txt"), std::string::npos);
}

TEST(Task, ExceptionsPropagateToTheAwaiter) {
  PooledTaskRunner runner(1);
  auto throwing = []() -> Task<int> {
    throw std::runtime_error("boom");
    // Never reached, but the co_return is what makes this lambda a coroutine; without it the
    // exception would leave the plain call instead of being stored in a task.
    co_return 1;
  };
  auto outer = [&]() -> Task<std::string> {
    try {
      co_await throwing();
    } catch (const std::runtime_error& e) {
      co_return std::string(e.what());
    }
    co_return std::string("no exception");
  };
  EXPECT_EQ(RunTask(runner, outer()), "boom");
}

// Counts the flows whose frames are alive, to see a stopped flow freed at once.
struct Alive {
  // A reference to the test's counter, which therefore has to outlive the frame that holds the
  // guard.
  int& count;
  explicit Alive(int& c) : count(c) { ++count; }
  ~Alive() { --count; }
};

TEST(Task, DroppingTheHandleDestroysASuspendedFlowAndIgnoresItsLateAnswer) {
  int alive = 0;
  bool resumed = false;
  std::function<void(int)> answer;
  // The captures live in the closure object and not in the coroutine frame, so `body` must stay in
  // scope as long as the flow can run.
  auto body = [&]() -> Task<void> {
    Alive guard(alive);
    co_await FromCallback<int>([&](std::function<void(int)> done) { answer = std::move(done); });
    resumed = true;
  };
  auto flow = StartFlow(body());
  EXPECT_TRUE(flow.Running());
  EXPECT_EQ(alive, 1);
  // The frame is destroyed inside this call: the guard's destructor has already run when the next
  // line reads the counter.
  flow.Cancel();
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(flow.Running());
  // The stored callback outlives the frame it was to resume, so calling it now must have no
  // effect.
  answer(7);
  EXPECT_FALSE(resumed);
}

TEST(Task, AFlowThatDropsItsOwnHandleEndsAtItsNextSuspension) {
  PooledTaskRunner runner(1);
  ManualScheduler frames;
  int alive = 0;
  std::vector<int> steps;
  std::optional<FlowHandle> owner;
  auto body = [&]() -> Task<void> {
    Alive guard(alive);
    co_await frames.NextFrame();
    steps.push_back(1);
    // The body is running at this point, so its frame cannot be destroyed yet. Step 2 is still
    // recorded, and the flow ends at the next co_await without reaching step 3.
    owner.reset();  // as when the flow opens another scene and its owner goes
    steps.push_back(2);
    co_await frames.NextFrame();
    steps.push_back(3);
  };
  // StartFlow returns at the first NextFrame, so `owner` is already set when the tick below lets
  // the body reset it.
  owner = StartFlow(body());
  frames.Tick(0.016);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(alive, 0);
  frames.Tick(0.016);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST(Task, WaitsFollowGameTimeAndAStoppedFlowLeavesNoTimer) {
  ManualScheduler frames;
  std::vector<double> times;
  auto body = [&]() -> Task<void> {
    co_await frames.Seconds(0.8);
    times.push_back(frames.Time());
    co_await frames.Frames(3);
    times.push_back(frames.Time());
    co_await frames.Seconds(10);
    times.push_back(frames.Time());
  };
  auto flow = StartFlow(body());
  // Stops one step short of the 0.8 second wait; the next 0.01 completes it.
  frames.Advance(0.79, 0.01);
  EXPECT_TRUE(times.empty());
  frames.Advance(0.01, 0.01);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 0.8, 1e-9);
  // This wait counts ticks, not seconds: three ticks of 0.01 move the clock from 0.80 to 0.83.
  for (int i = 0; i < 3; ++i) frames.Tick(0.01);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_NEAR(times[1], 0.83, 1e-9);
  flow.Cancel();
  // Goes well past the 10 second wait, so a timer left behind by the cancelled flow would add a
  // third time.
  frames.Advance(20, 0.5);
  EXPECT_EQ(times.size(), 2u);
}

TEST(Task, AnAnswerGivenAtOnceDoesNotSuspend) {
  int value = 0;
  auto body = [&]() -> Task<void> {
    // `done` is called before FromCallback's starter returns, so the answer is there already and
    // StartFlow returns with the flow finished.
    value = co_await FromCallback<int>([](std::function<void(int)> done) { done(5); });
  };
  auto flow = StartFlow(body());
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(flow.Done());
}

TEST(Task, BackgroundAllKeepsTheJobsOrder) {
  PooledTaskRunner runner(4);
  auto flow = [&]() -> Task<std::vector<int>> {
    std::vector<std::function<int()>> jobs;
    for (int i = 0; i < 8; ++i) {
      jobs.push_back([i] {
        // Job 0 sleeps 8 ms and job 7 only 1 ms, so that with four threads later jobs can finish
        // first. The results must still follow the order of the list.
        std::this_thread::sleep_for(std::chrono::milliseconds(8 - i));
        return i * i;
      });
    }
    // With no jobs there is no completion to wait for, so the await has to finish by itself with
    // an empty list.
    auto none = co_await runner.BackgroundAll(std::vector<std::function<int()>>{});
    EXPECT_TRUE(none.empty());
    co_return co_await runner.BackgroundAll(std::move(jobs));
  };
  EXPECT_EQ(RunTask(runner, flow()), (std::vector<int>{0, 1, 4, 9, 16, 25, 36, 49}));
}

TEST(Task, TheFlowsTokenIsCancelledWhenTheFlowStops) {
  CancellationToken seen;
  std::function<void(int)> answer;
  auto body = [&]() -> Task<void> {
    // The token is copied out of the flow, so it can still be asked after the flow's frame is
    // gone.
    seen = co_await Cancellation();
    co_await FromCallback<int>([&](std::function<void(int)> done) { answer = std::move(done); });
  };
  auto flow = StartFlow(body());
  EXPECT_FALSE(seen.IsCancellationRequested());
  flow.Cancel();
  EXPECT_TRUE(seen.IsCancellationRequested());
}

TEST(Task, StartedTasksRunAtOnceAndAreAwaitedInAnyOrder) {
  // One empty slot per task; a slot is filled when its task starts, which shows that all three ran
  // before the first was awaited.
  std::vector<std::function<void(int)>> answers(3);
  std::vector<int> got;
  auto body = [&]() -> Task<void> {
    std::vector<StartedTask<int>> started;
    for (int i = 0; i < 3; ++i) {
      started.emplace_back(
          FromCallback<int>([&, i](std::function<void(int)> done) { answers[i] = done; }));
    }
    got.push_back(co_await started[1]);
    // Awaiting a started task does not use up its value: the second one is in the list again, so
    // 11 appears twice in the final 11, 10, 11, 12. WhenAll gives the values in list order.
    for (int v : co_await WhenAll(std::move(started))) got.push_back(v);
  };
  auto flow = StartFlow(body());
  // All three are under way before any answer.
  for (const auto& a : answers) ASSERT_TRUE(a);
  // The flow is waiting for the second task, so this answer is kept and shows up only once WhenAll
  // collects it.
  answers[0](10);
  EXPECT_TRUE(got.empty());
  answers[1](11);
  EXPECT_EQ(got, (std::vector<int>{11}));
  answers[2](12);
  EXPECT_EQ(got, (std::vector<int>{11, 10, 11, 12}));
  EXPECT_TRUE(flow.Done());
}

TEST(Task, DroppingAStartedTaskStopsItAndItsExceptionsReachTheAwaiter) {
  int alive = 0;
  std::function<void(int)> late;
  auto waiting = [&]() -> Task<int> {
    Alive guard(alive);
    co_return co_await FromCallback<int>([&](std::function<void(int)> done) { late = done; });
  };
  auto throwing = []() -> Task<int> {
    throw std::runtime_error("boom");
    co_return 0;
  };
  std::string caught;
  auto body = [&]() -> Task<void> {
    {
      // Leaving the inner block drops this task while it waits for its callback, which has to
      // destroy its frame.
      StartedTask<int> dropped(waiting());
      EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    // The body throws as soon as it is started, outside the try block; the exception is kept until
    // the co_await below.
    StartedTask<int> failing(throwing());
    try {
      co_await failing;
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  };
  auto flow = StartFlow(body());
  EXPECT_TRUE(flow.Done());
  EXPECT_EQ(caught, "boom");
  late(3);  // the stopped task ignores it
}

// What a write that must land is written as: nobody keeps the flow, and it still runs
// through every step and frees its frame at its end.
TEST(Task, ADetachedFlowRunsToItsEndAndIsFreedThen) {
  int alive = 0;
  std::vector<int> steps;
  std::function<void(int)> answer;
  // The references are parameters and not captures: parameters are stored in the frame, so the
  // flow does not depend on the closure object.
  auto body = [](int& count, std::vector<int>& out, std::function<void(int)>& late) -> Task<void> {
    Alive guard(count);
    out.push_back(co_await FromCallback<int>(
        [&late](std::function<void(int)> done) { late = std::move(done); }));
    // Answered at once, so the single answer(1) below carries the flow through this step to its
    // end.
    out.push_back(co_await FromCallback<int>([](std::function<void(int)> done) { done(2); }));
  };
  StartDetached(body(alive, steps, answer));
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(steps.empty());
  answer(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(alive, 0);
}

// A platform shut down with the call still in work drops the callback unanswered: the
// flow nobody keeps goes with it instead of staying in memory.
TEST(Task, ADetachedFlowWhoseCallbackIsDroppedIsFreed) {
  int alive = 0;
  bool resumed = false;
  std::function<void(int)> answer;
  auto body = [](int& count, bool& after, std::function<void(int)>& late) -> Task<void> {
    Alive guard(count);
    co_await FromCallback<int>([&late](std::function<void(int)> done) { late = std::move(done); });
    after = true;
  };
  StartDetached(body(alive, resumed, answer));
  EXPECT_EQ(alive, 1);
  // Clearing the function destroys the stored callback, and with it goes the suspended frame;
  // nothing calls or cancels the flow.
  answer = nullptr;
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(resumed);
}

TEST(Task, NextTurnResumesBehindWhatIsQueued) {
  PooledTaskRunner runner(1);
  std::vector<std::string> order;
  // Posting only queues the function. It runs when RunUntil works through the main queue, so the
  // first check sees "before" alone.
  runner.PostToMain([&] { order.push_back("queued"); });
  auto body = [](TaskRunner& tasks, std::vector<std::string>& out) -> Task<void> {
    out.push_back("before");
    co_await tasks.NextTurn();
    out.push_back("after");
  };
  auto flow = StartFlow(body(runner, order));
  EXPECT_EQ(order, (std::vector<std::string>{"before"}));
  runner.RunUntil([&] { return flow.Done(); });
  EXPECT_EQ(order, (std::vector<std::string>{"before", "queued", "after"}));
}

}  // namespace
}  // namespace tinfold::platform
