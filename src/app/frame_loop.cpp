#include "app/frame_loop.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "platform/log.hpp"
#include "platform/sdl/gl.hpp"
#include "ui/skin.hpp"

namespace tinfold::app {
namespace {

using Steady = std::chrono::steady_clock;

double Seconds(Steady::duration d) {
  return std::chrono::duration<double>(d).count();
}

// CPU time the calling thread, or the whole process, has used, in seconds.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ThreadCpuSeconds() {
  return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}
double ProcessCpuSeconds() {
  return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

}  // namespace

// A finger held still changes nothing, but its release must come at once; after this many
// frames without a change the loop rests.
constexpr int QuietFramesBeforeRest = 10;
// Longest single step of game time for a frame the loop did not rest before.
constexpr double MaxFrameStep = 0.25;

FrameLoop::FrameLoop(platform::sdl::SdlWindow& window, platform::sdl::GlGraphics& graphics,
                     platform::ManualScheduler& scheduler, SettlingTaskRunner& tasks)
    : window(window), graphics(graphics), scheduler(scheduler), tasks(tasks) {
  tasks.Queue().SetWake([resting = resting] {
    if (resting->exchange(false)) platform::sdl::SdlWindow::WakeUp();
  });
}

FrameLoop::~FrameLoop() {
  tasks.Queue().SetWake({});
}

namespace {

// Tells the watch for the length of one display call.
class InDisplay {
 public:
  explicit InDisplay(const std::function<void(bool)>& watch) : watch(watch) {
    if (watch) watch(true);
  }
  ~InDisplay() {
    if (watch) watch(false);
  }
  InDisplay(const InDisplay&) = delete;
  InDisplay& operator=(const InDisplay&) = delete;

 private:
  const std::function<void(bool)>& watch;
};

}  // namespace

void FrameLoop::Draw() {
  InDisplay inside(displayWatch);
  auto size = window.ScreenSize();
  graphics.SetScreenSize(static_cast<int>(size.X), static_cast<int>(size.Y));
  graphics.SetTarget(nullptr);
  graphics.Clear(ui::Skin::Background);
  if (host) host->Draw(graphics);
  graphics.Flush();
}

void FrameLoop::Present() {
  InDisplay inside(displayWatch);
  // Nothing swaps a headless frame: without the wait the driver keeps queueing them
  // (about a megabyte a frame at 1080 x 1920) and the frame time leaves out the drawing.
  if (window.IsHeadless()) {
    glFinish();
  } else {
    window.Swap();
  }
}

FrameLoop::FrameMarks FrameLoop::StartFrameTiming() const {
  FrameMarks marks;
  marks.Start = Steady::now();
  marks.CpuStart = ThreadCpuSeconds();
  marks.ProcessCpuStart = ProcessCpuSeconds();
  return marks;
}

void FrameLoop::RecordFrame(const FrameMarks& marks) {
  const auto end = Steady::now();
  FrameStats::Sample sample;
  sample.Whole = Seconds(end - marks.Start);
  sample.MainCpu = ThreadCpuSeconds() - marks.CpuStart;
  sample.ProcessCpu = ProcessCpuSeconds() - marks.ProcessCpuStart;
  sample.Split = {Seconds(marks.Queued - marks.Start), Seconds(marks.Updated - marks.Queued),
                  Seconds(marks.Drawn - marks.Updated), Seconds(end - marks.Drawn)};
  sample.DrawCalls = graphics.TakeDrawCallCount();
  stats.Add(sample);
}

void FrameLoop::Frame(double dt, const std::function<void(platform::InputState&)>& inject) {
  FrameMarks marks = StartFrameTiming();
  {
    InDisplay inside(displayWatch);
    window.PumpEvents(scheduler.Time() + dt);
  }
  if (inject) inject(window.Input());
  ToggleFullscreenOnKey();
  // Scripted time is virtual: the work of the last frame is awaited, not raced.
  if (settleFrames && !tasks.WaitIdle(std::chrono::seconds(10))) {
    platform::LogWarning("background work still running after 10 s; the frame goes on");
  }
  tasks.Queue().Drain();
  marks.Queued = Steady::now();
  scheduler.Tick(dt);
  if (host) host->Update(dt);
  marks.Updated = Steady::now();
  // Nobody sees a headless frame until a screenshot draws it.
  const bool draw = !window.IsHeadless() || drawHeadless;
  if (draw) {
    Draw();
    graphics.ForgetShown();
  }
  marks.Drawn = Steady::now();
  if (draw) Present();
  RecordFrame(marks);
  if (afterFrame) afterFrame();
}

void FrameLoop::ToggleFullscreenOnKey() {
  for (const auto& key : window.Input().Keys()) {
    if (key.Repeat) continue;
    const bool enter = key.Name == "Return" || key.Name == "Keypad Enter";
    if (key.Name == "F11" || (key.Alt && enter)) window.SetFullscreen(!window.IsFullscreen());
  }
}

std::size_t FrameLoop::DrainWithBudget(Steady::time_point frameStart) {
  std::size_t ran = tasks.Queue().Drain();
  const double budget = window.FrameWorkBudget();
  if (budget <= 0) return ran;
  const auto deadline = frameStart + std::chrono::duration_cast<Steady::duration>(
                                         std::chrono::duration<double>(budget));
  while (Steady::now() < deadline) {
    if (tasks.Queue().Empty()) {
      if (!tasks.InFlight()) break;
      // A worker's answer is on its way: wait for it within the budget.
      if (!tasks.Queue().WaitUntil(deadline)) break;
    }
    ran += tasks.Queue().Drain();
  }
  return ran;
}

FrameLoop::Activity FrameLoop::InteractiveFrame(double dt) {
  FrameMarks marks = StartFrameTiming();
  int events = 0;
  {
    InDisplay inside(displayWatch);
    events = window.PumpEvents(scheduler.Time() + dt);
  }
  ToggleFullscreenOnKey();
  const std::size_t ran = DrainWithBudget(marks.Start);
  marks.Queued = Steady::now();
  scheduler.Tick(dt);
  if (host) host->Update(dt);
  marks.Updated = Steady::now();
  // What this frame would show, without drawing it: an unchanged picture is not drawn again.
  graphics.BeginSignature();
  Draw();
  const std::uint64_t signature = graphics.EndSignature();
  const bool redraw = window.TakeRedrawRequest();
  const bool changed = redraw || signature != shownSignature;
  ++counts.Frames;
  if (changed) {
    // Where the window keeps its pixels between frames, only the part that changed is
    // drawn again (a pulsing ring, a pressed button); elsewhere the whole frame.
    graphics.SetDamage(redraw || !window.KeepsFrameBetweenSwaps() ? std::nullopt
                                                                  : graphics.ChangedSinceShown());
    Draw();
    graphics.SetDamage(std::nullopt);
    graphics.MarkShown();
    shownSignature = signature;
    ++counts.Drawn;
  }
  marks.Drawn = Steady::now();
  if (changed) Present();
  RecordFrame(marks);
  if (afterFrame) afterFrame();
  if (events > 0 || ran > 0 || window.Input().TouchCount() > 0 || scheduler.FrameStepsPending()) {
    return Activity::Busy;
  }
  const bool animating = host && host->Animating();
  // A steady loop alone (the tutorial's pulse) needs frames only now and then.
  if (animating && host->AnimationFrameInterval() > 0) return Activity::Steady;
  return changed || animating ? Activity::Busy : Activity::Quiet;
}

void FrameLoop::RunInteractive(std::optional<Steady::time_point> until) {
  auto last = Steady::now();
  double rested = 0;
  int quietFrames = 0;
  while (!window.QuitRequested()) {
    auto now = Steady::now();
    if (until && now >= *until) return;
    // Long stalls (a dragged window, a debugger) do not turn into one huge step; time the
    // loop rested on purpose is game time like any other.
    double dt = std::min(Seconds(now - last), MaxFrameStep + rested);
    last = now;
    rested = 0;
    const Activity activity = InteractiveFrame(dt);
    quietFrames = activity == Activity::Busy ? 0 : quietFrames + 1;
    if (quietFrames < QuietFramesBeforeRest) {
      int fps = window.TargetFrameRate();
      if (fps > 0) {
        auto due = now + std::chrono::duration_cast<Steady::duration>(
                             std::chrono::duration<double>(1.0 / fps));
        // The swap already waits for the display when vsync works; this covers when it
        // does not, and the frames that were not drawn.
        if (Steady::now() < due) std::this_thread::sleep_until(due);
      }
      continue;
    }
    // At rest: nothing changes until an event, a continuation or the next timer.
    auto restStart = Steady::now();
    resting->store(true);
    if (tasks.Queue().Empty() && !window.QuitRequested()) {
      double timeout = 3600;
      // A millisecond late rather than early: an early wake finds the timer not yet due.
      if (auto next = scheduler.NextTimer())
        timeout = std::max(0.0, *next - scheduler.Time()) + 0.001;
      // A steady loop's next frame falls on a whole number of its intervals, so every
      // round of it is drawn at the same points.
      if (activity == Activity::Steady) {
        const double interval = host->AnimationFrameInterval();
        const double time = scheduler.Time();
        timeout = std::min(timeout, (std::floor(time / interval) + 1) * interval - time + 0.001);
      }
      if (until) timeout = std::min(timeout, Seconds(*until - Steady::now()));
      window.WaitForEvent(timeout);
    }
    resting->store(false);
    rested = Seconds(Steady::now() - restStart);
    quietFrames = QuietFramesBeforeRest - 1;  // one frame shows what woke it, then rest again
  }
}

std::vector<std::uint8_t> FrameLoop::Capture() {
  Draw();
  graphics.ForgetShown();
  return graphics.ReadScreen();
}

}  // namespace tinfold::app
