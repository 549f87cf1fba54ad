/*
 * Keeps four lists of callbacks and runs the due ones from Tick, against a game clock that moves
 * only there. Adding a callback stores an entry whose alive flag is shared with the returned
 * handle. Entries with a cleared flag are skipped during a tick and erased at its end.
 */
#include "platform/manual_scheduler.hpp"

#include <algorithm>

namespace tinfold::platform {

ScheduleHandle ManualScheduler::Add(std::vector<Entry>& list, Entry entry) {
  entry.alive = std::make_shared<bool>(true);
  ScheduleHandle handle(entry.alive);
  list.push_back(std::move(entry));
  return handle;
}

void ManualScheduler::Prune(std::vector<Entry>& list) {
  std::erase_if(list, [](const Entry& e) { return !*e.alive; });
}

ScheduleHandle ManualScheduler::EveryFrame(std::function<void(double)> step) {
  return Add(perFrame, Entry{.perFrame = std::move(step)});
}

ScheduleHandle ManualScheduler::EveryFixedStep(std::function<void()> step) {
  return Add(fixed, Entry{.step = std::move(step)});
}

ScheduleHandle ManualScheduler::AfterFrames(int frames, std::function<void()> step) {
  // At least one frame ahead: a request for 0 frames made during frame 7 is due at frame 8.
  return Add(frameSteps, Entry{.step = std::move(step),
                               .due = static_cast<double>(frame + std::max(frames, 1))});
}

ScheduleHandle ManualScheduler::After(double seconds, std::function<void()> step) {
  return Add(timers, Entry{.step = std::move(step), .due = now + seconds});
}

ScheduleHandle ManualScheduler::Every(double seconds, std::function<void()> step) {
  return Add(timers, Entry{.step = std::move(step), .due = now + seconds, .interval = seconds});
}

void ManualScheduler::Tick(double dt) {
  now += dt;
  ++frame;
  // Entries added while running wait for the next pass: iterate over copies of the lists' sizes.
  while (fixedTime + fixedDelta <= now + 1e-9) {
    // With a fixed delta of 0.02, a first tick of 0.05 runs two steps and leaves 0.01 for later
    // ticks.
    fixedTime += fixedDelta;
    for (std::size_t i = 0, n = fixed.size(); i < n; ++i) {
      // Copied because the step may add entries and so reallocate the list.
      auto e = fixed[i];
      if (*e.alive) e.step();
    }
  }
  for (std::size_t i = 0, n = timers.size(); i < n; ++i) {
    auto e = timers[i];
    if (!*e.alive || e.due > now + 1e-9) continue;
    if (e.interval > 0) {
      // Counting from the due time, not from `now`, avoids drift: due 1.0, run at 1.3, next due
      // 2.0. It is written before the step runs, and a timer fires at most once per tick.
      timers[i].due += e.interval;
    } else {
      *timers[i].alive = false;
    }
    e.step();
  }
  for (std::size_t i = 0, n = frameSteps.size(); i < n; ++i) {
    auto e = frameSteps[i];
    if (!*e.alive || e.due > static_cast<double>(frame)) continue;
    *frameSteps[i].alive = false;
    e.step();
  }
  for (std::size_t i = 0, n = perFrame.size(); i < n; ++i) {
    auto e = perFrame[i];
    if (*e.alive) e.perFrame(dt);
  }
  // Erasing waits until every pass is over, since it would shift the indices the loops use.
  Prune(fixed);
  Prune(timers);
  Prune(frameSteps);
  Prune(perFrame);
}

void ManualScheduler::Advance(double seconds, double frameTime) {
  const double end = now + seconds;
  while (now + 1e-9 < end) Tick(std::min(frameTime, end - now));
}

std::optional<double> ManualScheduler::NextTimer() const {
  std::optional<double> next;
  for (const auto& e : timers) {
    if (*e.alive && (!next || e.due < *next)) next = e.due;
  }
  return next;
}

bool ManualScheduler::FrameStepsPending() const {
  return std::any_of(frameSteps.begin(), frameSteps.end(), [](const Entry& e) { return *e.alive; });
}

}  // namespace tinfold::platform
