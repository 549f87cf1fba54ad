/*
 * Lets one owner ask long work to stop. A source and its tokens share one atomic flag, so tokens
 * stay usable after the source is gone.
 */
#pragma once

#include <atomic>
#include <memory>

namespace tinfold::platform {

// A flag checked cooperatively by long work; the source cancels, tokens observe.
class CancellationToken {
 public:
  CancellationToken() = default;
  // A default token has no flag and never reports cancellation. Relaxed order suffices for the
  // flag itself but publishes no other data.
  bool IsCancellationRequested() const { return flag && flag->load(std::memory_order_relaxed); }

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<std::atomic<bool>> f) : flag(std::move(f)) {}
  std::shared_ptr<std::atomic<bool>> flag;
};

class CancellationSource {
 public:
  CancellationSource() : flag(std::make_shared<std::atomic<bool>>(false)) {}
  void Cancel() { flag->store(true, std::memory_order_relaxed); }
  bool IsCancellationRequested() const { return flag->load(std::memory_order_relaxed); }
  CancellationToken Token() const { return CancellationToken(flag); }

 private:
  std::shared_ptr<std::atomic<bool>> flag;
};

}  // namespace tinfold::platform
