#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/main_queue.hpp"
#include "platform/tasks.hpp"
#include "platform/web_client.hpp"

namespace tinfold::app {

// The task runner of the program: the pooled runner, counting the work in flight
// (background jobs, and web requests whose answer is not yet queued). Headless frames
// wait for both counts to reach zero before they drain the main queue, so every step
// that left the main thread in one frame is back by the next: a script sees the same
// frames on a fast machine and a slow one.
class SettlingTaskRunner final : public platform::TaskRunner {
 public:
  explicit SettlingTaskRunner(platform::PooledTaskRunner& inner) : inner(inner), web(*this) {}
  // Queued jobs hold this object: they must all have run first (writes at the end of
  // a run, for instance). Web answers are not awaited: their client stops them.
  ~SettlingTaskRunner() override { Wait(std::chrono::seconds(30), false); }
  SettlingTaskRunner(const SettlingTaskRunner&) = delete;
  SettlingTaskRunner& operator=(const SettlingTaskRunner&) = delete;

  void RunInBackground(std::function<void()> work) override {
    Change(jobs, +1);
    inner.RunInBackground([this, work = std::move(work)] {
      // Counted down even when the work throws, so no frame waits forever.
      struct Done {
        SettlingTaskRunner* self;
        ~Done() { self->Change(self->jobs, -1); }
      } done{this};
      work();
    });
  }

  void PostToMain(std::function<void()> continuation) override {
    inner.PostToMain(std::move(continuation));
  }

  // Waits until nothing is in flight, at most `limit`; false on timeout.
  bool WaitIdle(std::chrono::milliseconds limit) { return Wait(limit, true); }
  // Waits for the background jobs only (the end of a run: a web answer may never come).
  bool WaitJobs(std::chrono::milliseconds limit) { return Wait(limit, false); }

  platform::MainQueue& Queue() { return inner.Queue(); }
  // Background jobs or web requests whose answer is still to come.
  bool InFlight() {
    std::lock_guard lock(mutex);
    return jobs > 0 || webRequests > 0;
  }

  // The runner to give a web client that posts exactly one answer per request;
  // requests are counted by a CountedWebClient around that client.
  platform::TaskRunner& WebRunner() { return web; }
  void WebRequestStarted() { Change(webRequests, +1); }

 private:
  // Forwards work as counted jobs; each post is the answer to one counted request.
  class WebAnswers final : public platform::TaskRunner {
   public:
    explicit WebAnswers(SettlingTaskRunner& owner) : owner(owner) {}
    void RunInBackground(std::function<void()> work) override {
      owner.RunInBackground(std::move(work));
    }
    void PostToMain(std::function<void()> continuation) override {
      owner.PostToMain(std::move(continuation));
      owner.Change(owner.webRequests, -1);
    }

   private:
    SettlingTaskRunner& owner;
  };

  void Change(int& counter, int by) {
    std::lock_guard lock(mutex);
    counter += by;
    if (jobs == 0 || webRequests <= 0) idle.notify_all();
  }

  bool Wait(std::chrono::milliseconds limit, bool withWeb) {
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, limit, [&] { return jobs == 0 && (!withWeb || webRequests <= 0); });
  }

  platform::PooledTaskRunner& inner;
  WebAnswers web;
  std::mutex mutex;
  std::condition_variable idle;
  int jobs = 0;
  int webRequests = 0;
};

// A web client whose requests the runner counts until their answer is queued.
class CountedWebClient final : public platform::WebClient {
 public:
  CountedWebClient(platform::WebClient& inner, SettlingTaskRunner& tasks)
      : inner(inner), tasks(tasks) {}
  void Send(platform::WebRequest request, std::function<void(platform::WebResult)> done) override {
    tasks.WebRequestStarted();
    inner.Send(std::move(request), std::move(done));
  }

 private:
  platform::WebClient& inner;
  SettlingTaskRunner& tasks;
};

}  // namespace tinfold::app
