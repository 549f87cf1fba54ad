#include "app/frame_loop.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/log.hpp"
#include "platform/sdl/gl.hpp"

namespace tinfold::app {
namespace {

using Steady = std::chrono::steady_clock;

double Seconds(Steady::duration d) {
  return std::chrono::duration<double>(d).count();
}

// CPU time the calling thread has used, in seconds.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

FrameLoop::FrameLoop(platform::sdl::SdlWindow& window, platform::sdl::GlGraphics& graphics,
                     platform::ManualScheduler& scheduler, SettlingTaskRunner& tasks)
    : window(window), graphics(graphics), scheduler(scheduler), tasks(tasks) {}

void FrameLoop::Draw() {
  auto size = window.ScreenSize();
  graphics.SetScreenSize(static_cast<int>(size.X), static_cast<int>(size.Y));
  graphics.SetTarget(nullptr);
  graphics.Clear({0.97f, 0.96f, 0.94f, 1});
  if (host) host->Draw(graphics);
  graphics.Flush();
  // Nothing swaps a headless frame: without this the driver keeps queueing them (about a
  // megabyte a frame at 1080 x 1920) and the frame time leaves out the drawing itself.
  if (window.IsHeadless()) glFinish();
}

void FrameLoop::Frame(double dt, const std::function<void(platform::InputState&)>& inject) {
  auto start = Steady::now();
  double cpuStart = ThreadCpuSeconds();
  window.PumpEvents(scheduler.Time() + dt);
  if (inject) inject(window.Input());
  ToggleFullscreenOnKey();
  // Scripted time is virtual: the work of the last frame is awaited, not raced.
  if (settleFrames && !tasks.WaitIdle(std::chrono::seconds(10))) {
    platform::LogWarning("background work still running after 10 s; the frame goes on");
  }
  tasks.Queue().Drain();
  auto queued = Steady::now();
  scheduler.Tick(dt);
  if (host) host->Update(dt);
  auto updated = Steady::now();
  // Nobody sees a headless frame until a screenshot draws it.
  if (!window.IsHeadless() || drawHeadless) Draw();
  auto drawn = Steady::now();
  stats.Add(ThreadCpuSeconds() - cpuStart, Seconds(drawn - start),
            {Seconds(queued - start), Seconds(updated - queued), Seconds(drawn - updated)},
            graphics.TakeDrawCallCount());
  if (!window.IsHeadless()) window.Swap();
  if (afterFrame) afterFrame();
}

void FrameLoop::ToggleFullscreenOnKey() {
  for (const auto& key : window.Input().Keys()) {
    if (key.Repeat) continue;
    const bool enter = key.Name == "Return" || key.Name == "Keypad Enter";
    if (key.Name == "F11" || (key.Alt && enter)) window.SetFullscreen(!window.IsFullscreen());
  }
}

void FrameLoop::RunInteractive() {
  auto last = Steady::now();
  while (!window.QuitRequested()) {
    auto now = Steady::now();
    // Long stalls (a dragged window, a debugger) do not turn into one huge step.
    double dt = std::min(Seconds(now - last), 0.25);
    last = now;
    Frame(dt);
    int fps = window.TargetFrameRate();
    if (fps > 0) {
      auto due = now + std::chrono::duration_cast<Steady::duration>(
                           std::chrono::duration<double>(1.0 / fps));
      // The swap already waits for the display when vsync works; this covers when it does not.
      if (Steady::now() < due) std::this_thread::sleep_until(due);
    }
  }
}

std::vector<std::uint8_t> FrameLoop::Capture() {
  Draw();
  return graphics.ReadScreen();
}

}  // namespace tinfold::app
