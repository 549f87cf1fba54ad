#pragma once

#include <cstdint>
#include <random>

namespace tinfold::game {

// Every random draw of the game scene (chest rolls, chest places, the colour gift)
// goes through this, so a fixed seed replays a whole game.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number drawn uniformly from minInclusive .. maxExclusive - 1; the
  // smaller bound when the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
};

// A Mersenne twister with our own reduction to a range, so the same seed gives the
// same draws with any standard library.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed = std::random_device{}()) : engine(seed) {}

  int Range(int minInclusive, int maxExclusive) override {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Rejection keeps the draw exactly uniform: drop the top values that would
    // favour the low end of the range.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw = 0;
    do {
      draw = engine();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
  }

 private:
  std::mt19937 engine;
};

}  // namespace tinfold::game
