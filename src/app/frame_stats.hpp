#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

namespace tinfold::app {

// Time of the last frames, to report median, 95th percentile and worst. A frame is
// whole from its start to the end of its buffer swap, which is where a software
// renderer rasterises and presents: without the swap a frame looks several times
// faster than the player sees it. Pacing sleeps and rests between frames are not
// frames' time. Beside the whole frame: the main thread's CPU time in it (what the
// game itself costs; the rest is waiting on the renderer's threads and the display),
// the whole process's CPU time (with a software renderer's threads), and the wall time
// of its parts.
class FrameStats {
 public:
  static constexpr std::size_t Window = 600;

  // The parts of a frame, in wall seconds: events and the main queue, the scheduler
  // and the scenes' update, the drawing submitted, the swap (with a headless frame's
  // wait for the renderer to finish).
  struct Parts {
    double Queue = 0, Update = 0, Draw = 0, Swap = 0;
  };
  struct Sample {
    double Whole = 0;    // wall seconds, start to the end of the swap
    double MainCpu = 0;  // CPU seconds of the main thread over the same span
    // CPU seconds of the whole process (the renderer's threads too): the work a frame
    // takes, which other programs on the same cores do not stretch.
    double ProcessCpu = 0;
    Parts Split;
    int DrawCalls = 0;
  };

  void Add(const Sample& sample) {
    if (samples.size() == Window) samples.pop_front();
    samples.push_back(sample);
    lastDrawCalls = sample.DrawCalls;
    ++frames;
  }
  long long Frames() const { return frames; }

  // Of the whole frame.
  double Percentile(double p) const {
    return Percentile([](const Sample& s) { return s.Whole; }, p);
  }
  double MainCpuPercentile(double p) const {
    return Percentile([](const Sample& s) { return s.MainCpu; }, p);
  }

  static double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
  }

  // "frames 600 whole ms median 20.1 p95 24.0 max 31.2 mean 20.6; main thread cpu ms
  // median 4.1 p95 6.0 max 9.0; process cpu ms median 30.2 p95 35.0 (p95 ms queue 0.1
  // update 1.0 draw 3.0 swap 15.0) draw calls 12".
  std::string Text() const {
    auto whole = [](const Sample& s) { return s.Whole; };
    auto cpu = [](const Sample& s) { return s.MainCpu; };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    double sum = 0;
    for (const auto& s : samples) sum += s.Whole;
    const double mean = samples.empty() ? 0 : sum / static_cast<double>(samples.size());
    out << "frames " << frames << " whole ms median " << Percentile(whole, 0.5) * 1000 << " p95 "
        << Percentile(whole, 0.95) * 1000 << " max " << Percentile(whole, 1) * 1000 << " mean "
        << mean * 1000 << "; main thread cpu ms median " << Percentile(cpu, 0.5) * 1000 << " p95 "
        << Percentile(cpu, 0.95) * 1000 << " max " << Percentile(cpu, 1) * 1000
        << "; process cpu ms median "
        << Percentile([](const Sample& s) { return s.ProcessCpu; }, 0.5) * 1000 << " p95 "
        << Percentile([](const Sample& s) { return s.ProcessCpu; }, 0.95) * 1000
        << " (p95 ms queue "
        << Percentile([](const Sample& s) { return s.Split.Queue; }, 0.95) * 1000 << " update "
        << Percentile([](const Sample& s) { return s.Split.Update; }, 0.95) * 1000 << " draw "
        << Percentile([](const Sample& s) { return s.Split.Draw; }, 0.95) * 1000 << " swap "
        << Percentile([](const Sample& s) { return s.Split.Swap; }, 0.95) * 1000 << ") draw calls "
        << lastDrawCalls;
    return out.str();
  }

 private:
  template <class Field>
  double Percentile(Field field, double p) const {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const auto& s : samples) values.push_back(field(s));
    return Percentile(std::move(values), p);
  }

  std::deque<Sample> samples;
  long long frames = 0;
  int lastDrawCalls = 0;
};

}  // namespace tinfold::app
