#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tinfold::imageutil {

// A packed colour: R × 65536 + G × 256 + B, the top byte 0.
using PackedColor = std::int32_t;

inline PackedColor PackColor(int r, int g, int b) {
  return (r << 16) | (g << 8) | b;
}
inline int RedOf(PackedColor c) {
  return (c >> 16) & 0xFF;
}
inline int GreenOf(PackedColor c) {
  return (c >> 8) & 0xFF;
}
inline int BlueOf(PackedColor c) {
  return c & 0xFF;
}

struct ColorEntry {
  PackedColor Color = 0;
  std::int32_t Value = 0;

  bool operator==(const ColorEntry&) const = default;
};

// A map from packed colour to an int32 value that enumerates its entries in insertion
// order. Open addressing over the entry list: photos have up to about 10^5 distinct colours
// and every pixel is looked up, so this sits on the hot path of the quantizer.
class ColorMap {
 public:
  ColorMap() = default;
  // Room for `expected` colours before the index grows.
  explicit ColorMap(std::size_t expected);

  // Empties the map and keeps its memory.
  void Clear();
  // Makes room for `expected` colours before the index grows.
  void Reserve(std::size_t expected);
  // Asks the processor to load the place where `color` is looked up, so a loop over many
  // colours can overlap its memory waits.
  void Prefetch(PackedColor color) const {
    if (!slots.empty()) __builtin_prefetch(&slots[SlotOf(color)]);
  }

  // The value of `color`, appended with the value 0 when it is not in the map yet.
  std::int32_t& operator[](PackedColor color);
  // Position of `color` in the entry list, appended with the value 0 when absent.
  std::size_t IndexOf(PackedColor color);
  std::int32_t& ValueAt(std::size_t index) { return entries[index].Value; }
  // The value of `color`, or nullptr when absent.
  const std::int32_t* Find(PackedColor color) const;
  bool Contains(PackedColor color) const { return Find(color) != nullptr; }

  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  std::span<const ColorEntry> Entries() const { return entries; }
  auto begin() const { return entries.cbegin(); }
  auto end() const { return entries.cend(); }

 private:
  std::size_t SlotOf(PackedColor color) const;
  void Grow();

  std::vector<ColorEntry> entries;
  // The colour beside its entry index + 1, so a probe reads one place; Entry 0 marks an
  // empty slot. The size is a power of two.
  struct Slot {
    PackedColor Color;
    std::int32_t Entry;
  };
  std::vector<Slot> slots;
  int shift = 32;
};

}  // namespace tinfold::imageutil
