#include "picture/game_view_model.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tinfold::picture {

namespace {

// The recount runs after every tap, so it works on eight cells per 64-bit word.
constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t AllPainted = ~std::uint64_t{0};  // eight marks of 255

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// 1 in every byte lane whose byte is non-zero, else 0.
std::uint64_t NonZeroLanes(std::uint64_t w) {
  return ((((w & Low7) + Low7) | w) >> 7) & Ones;
}

// Sixteen marks at a time; the compiler's vector extension maps this to one
// compare and one subtract on any target with 16-byte vectors.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

std::int32_t CountPainted(const std::uint8_t* marks, std::size_t cells) {
  std::int64_t painted = 0;
  std::size_t i = 0;
  const std::size_t whole = cells - cells % 16;
  while (i < whole) {
    // Each lane counts at most 255 blocks before the lanes are added up.
    Bytes16 lanes{};
    const std::size_t stop = std::min(whole, i + 16 * 255);
    for (; i < stop; i += 16) {
      Bytes16 m;
      std::memcpy(&m, marks + i, sizeof m);
      lanes -= reinterpret_cast<Bytes16>(m != 0);  // true lanes are all ones, i.e. -1
    }
    for (int k = 0; k < 16; ++k) painted += lanes[k];
  }
  for (; i < cells; ++i) painted += marks[i] != 0 ? 1 : 0;
  return static_cast<std::int32_t>(painted);
}

}  // namespace

bool GameViewModel::UpdatePaintState(const PaintData& paintData) {
  const std::uint8_t* marks = paintData.Process->data();
  const std::uint8_t* idx = paintData.Indexs.data();
  const auto cells = static_cast<std::size_t>(paintData.CellCount());

  const std::int32_t oldCount = PaintedCount;
  PaintedCount = CountPainted(marks, cells);
  if (static_cast<std::int64_t>(PaintedCount) == paintData.CellCount()) return true;
  Painted = PaintedCount - oldCount;

  // Which indices still have an open cell; words of eight painted cells are passed over.
  std::array<bool, 256> open{};
  int openCount = 0;
  const auto paletteCount = static_cast<int>(paintData.Palette.size());
  auto see = [&](std::size_t i) {
    const std::uint8_t ix = idx[i];
    if (marks[i] != 255 && !open[ix]) {
      open[ix] = true;
      ++openCount;
    }
  };
  // A colour is open for good once seen, so cells of a colour already seen add
  // nothing. A picture is made of regions, so almost every word of eight cells
  // holds at most two colours: the last two seen open colours are tested for all
  // eight lanes at once, and only a word with some other open cell is walked.
  std::uint64_t recentA = 0;  // colours as a byte repeated in every lane
  std::uint64_t recentB = 0;
  bool haveRecent = false;
  auto remember = [&](std::uint8_t ix) {
    const std::uint64_t lanes = ix * Ones;
    if (!open[ix] || lanes == recentA) return;
    recentB = haveRecent ? recentA : lanes;
    recentA = lanes;
    haveRecent = true;
  };
  const int stopAt = paletteCount > 0 ? paletteCount : -1;
  std::size_t i = 0;
  // Stops early once every colour is seen (the usual case on opening).
  for (; i + 8 <= cells && openCount != stopAt; i += 8) {
    const std::uint64_t m = Load8(marks + i);
    if (m == AllPainted) continue;
    const std::uint64_t w = Load8(idx + i);
    if (haveRecent) {
      const std::uint64_t interesting =
          NonZeroLanes(~m) & NonZeroLanes(w ^ recentA) & NonZeroLanes(w ^ recentB);
      if (interesting == 0) continue;
    }
    for (std::size_t k = i; k < i + 8; ++k) see(k);
    remember(idx[i + 7]);
    remember(idx[i]);
  }
  for (; i < cells && openCount != stopAt; ++i) see(i);

  ColorIxs.clear();
  for (int ix = 0; ix < 256; ++ix) {
    if (open[static_cast<std::size_t>(ix)]) ColorIxs.insert(ColorIxs.end(), ix);
  }
  return false;
}

std::vector<int> GameViewModel::DoneColorIxs(int paletteCount) const {
  std::vector<int> done;
  for (int ix = 0; ix < paletteCount; ++ix) {
    if (IsColorDone(ix)) done.push_back(ix);
  }
  return done;
}

std::int32_t GameViewModel::RemainingCells(const PaintData& paintData, int colorIx) {
  const std::uint8_t* marks = paintData.Process->data();
  const std::uint8_t* idx = paintData.Indexs.data();
  const auto cells = static_cast<std::size_t>(paintData.CellCount());
  std::int32_t remaining = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    remaining += (idx[i] == colorIx && marks[i] != 255) ? 1 : 0;
  }
  return remaining;
}

}  // namespace tinfold::picture
