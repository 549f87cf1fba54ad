#pragma once

#include <atomic>
#include <memory>

#include "platform/tasks.hpp"
#include "platform/web_client.hpp"
#include "platform/worker_pool.hpp"

namespace tinfold::platform {

// Web requests on libcurl: one easy handle per request, run on the client's own
// transfer threads so a slow server never holds the game's workers. http, https and
// file addresses are allowed; redirects are followed, but never into file://.
// Destroying the client aborts the transfers in flight; their `done` is not called.
class CurlWebClient final : public WebClient {
 public:
  explicit CurlWebClient(TaskRunner& runner, unsigned transferThreads = 4);
  ~CurlWebClient() override;

  void Send(WebRequest request, std::function<void(WebResult)> done) override;

  // The transfer itself, blocking; for tools and for the workers above.
  static WebResult Perform(const WebRequest& request, const std::atomic<bool>* abort = nullptr);

 private:
  TaskRunner& runner;
  std::shared_ptr<std::atomic<bool>> closing;
  WorkerPool transfers;  // last: joined first, while the rest still exists
};

}  // namespace tinfold::platform
