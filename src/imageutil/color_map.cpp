/*
 * Keeps colours and values in an insertion-ordered list and finds them through a separate hash
 * index of slots. Look-ups and inserts probe linearly from the hashed slot until they meet the
 * colour or an empty slot. Entries are never removed singly, so an empty slot proves a colour
 * absent.
 */
#include "imageutil/color_map.hpp"

#include <algorithm>
#include <bit>

namespace tinfold::imageutil {

ColorMap::ColorMap(std::size_t expected) {
  Reserve(expected);
}

void ColorMap::Reserve(std::size_t expected) {
  entries.reserve(expected);
  // Four thirds of the count, rounded up to a power of two: 12 colours give 16 slots, 13 give 32.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(16, (expected * 4 + 2) / 3));
  if (size <= slots.size()) return;
  slots.assign(size, Slot{0, 0});
  // Leaves the hash's top bits as slot number: 16 slots give shift 28.
  shift = 32 - std::countr_zero(size);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::size_t s = SlotOf(entries[i].Color);
    while (slots[s].Entry != 0) s = (s + 1) & mask;
    slots[s] = {entries[i].Color, static_cast<std::int32_t>(i + 1)};
  }
}

std::size_t ColorMap::SlotOf(PackedColor color) const {
  // Fibonacci hashing spreads neighbouring colours over the whole table.
  return (static_cast<std::uint32_t>(color) * 0x9E3779B1u) >> shift;
}

const std::int32_t* ColorMap::Find(PackedColor color) const {
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t s = SlotOf(color);; s = (s + 1) & mask) {
    const Slot& slot = slots[s];
    if (slot.Entry == 0) return nullptr;
    if (slot.Color == color) return &entries[static_cast<std::size_t>(slot.Entry - 1)].Value;
  }
}

// The reference holds only until the next insertion, which may move the entries.
std::int32_t& ColorMap::operator[](PackedColor color) {
  return entries[IndexOf(color)].Value;
}

std::size_t ColorMap::IndexOf(PackedColor color) {
  // A load of up to three quarters keeps probe runs short; a sparser index would cost more
  // in fresh memory than its shorter runs save.
  if ((entries.size() + 1) * 4 > slots.size() * 3) Grow();
  const std::size_t mask = slots.size() - 1;
  for (std::size_t s = SlotOf(color);; s = (s + 1) & mask) {
    Slot& slot = slots[s];
    if (slot.Entry == 0) {
      entries.push_back({color, 0});
      slot = {color, static_cast<std::int32_t>(entries.size())};
      return entries.size() - 1;
    }
    if (slot.Color == color) return static_cast<std::size_t>(slot.Entry - 1);
  }
}

void ColorMap::Clear() {
  entries.clear();
  std::fill(slots.begin(), slots.end(), Slot{0, 0});
}

// Passing the slot count as the expected colours doubles the table: 16 asks for 22 and gets 32.
void ColorMap::Grow() {
  Reserve(slots.empty() ? 8 : slots.size());
}

}  // namespace tinfold::imageutil
