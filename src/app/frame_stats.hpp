#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace tinfold::app {

// Time of frames (input, queue, scheduler, update and draw submission; not the wait
// for the display), kept for the last frames to report median and worst: the main
// thread's CPU time, and the wall time, which also counts waits on the GL driver.
class FrameStats {
 public:
  static constexpr std::size_t Window = 600;

  // The parts of a frame, in seconds: events and the main queue, the scheduler and
  // the scenes' update, the drawing.
  struct Parts {
    double Queue = 0, Update = 0, Draw = 0;
  };

  void Add(double cpuSeconds, double wallSeconds, Parts frameParts, int drawCalls) {
    if (samples.size() == Window) {
      samples.erase(samples.begin());
      wall.erase(wall.begin());
      parts.erase(parts.begin());
    }
    samples.push_back(cpuSeconds);
    wall.push_back(wallSeconds);
    parts.push_back(frameParts);
    lastDrawCalls = drawCalls;
    ++frames;
  }
  long long Frames() const { return frames; }

  double Percentile(double p) const { return Percentile(samples, p); }

  static double Percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
  }

  // "frames 600 cpu ms median 0.41 p95 0.62 max 1.90; wall ms median 0.5 p95 0.9
  // (p95 queue 0.1 update 0.2 draw 0.3) draw calls 12", the parts in wall time.
  std::string Text() const {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    double max = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    out << "frames " << frames << " cpu ms median " << Percentile(0.5) * 1000 << " p95 "
        << Percentile(0.95) * 1000 << " max " << max * 1000 << "; wall ms median "
        << Percentile(wall, 0.5) * 1000 << " p95 " << Percentile(wall, 0.95) * 1000
        << " (p95 queue " << PartPercentile(&Parts::Queue, 0.95) * 1000 << " update "
        << PartPercentile(&Parts::Update, 0.95) * 1000 << " draw "
        << PartPercentile(&Parts::Draw, 0.95) * 1000 << ") draw calls " << lastDrawCalls;
    return out.str();
  }

 private:
  double PartPercentile(double Parts::*part, double p) const {
    std::vector<double> values;
    for (const auto& x : parts) values.push_back(x.*part);
    return Percentile(values, p);
  }

  std::vector<double> samples, wall;
  std::vector<Parts> parts;
  long long frames = 0;
  int lastDrawCalls = 0;
};

}  // namespace tinfold::app
