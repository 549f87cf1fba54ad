/*
 * Turns plain values of a game in progress into what its display shows: clock text, grouped
 * counts, a symbol per colour index, the inset of a progress bar and the wording of a failed save.
 * Each function works from its arguments alone and keeps no state, so they can be called in any
 * order. The painted count reuses the digit grouping, and the ink colour is left to the picture
 * code.
 */
#include "game/hud_format.hpp"

#include <cstdio>
#include <iterator>

namespace tinfold::game {

std::string HudFormat::Time(int seconds) {
  if (seconds < 0) seconds = 0;
  // Hours wrap after a day: 90000 seconds shows as 01:00:00.
  const int hours = (seconds / 3600) % 24;
  const int minutes = (seconds / 60) % 60;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds % 60);
  return text;
}

std::string HudFormat::Grouped(long long value, const content::NumberCulture& culture) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the smallest long long in range, where -value would
  // overflow.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: 1234567 gets one before the 2
    // and the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += culture.GroupSeparator;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string HudFormat::PaintInfo(int paintedCount, int pixelTotal,
                                 const content::NumberCulture& culture) {
  return Grouped(paintedCount, culture) + "/" + Grouped(pixelTotal, culture);
}

picture::PaletteColor HudFormat::TextColor(const picture::PaletteColor& color) {
  return picture::NumberInk(color);
}

std::string HudFormat::ColorSymbol(int colorIx) {
  // Shapes that differ in outline, not in colour or in small detail, so they read at
  // the size of a button's corner; each filled one is followed by its outline below.
  static constexpr const char* Filled[] = {"\u25CF", "\u25A0", "\u25B2", "\u25C6", "\u2605",
                                           "\u2665", "\u2663", "\u2660", "\u271A", "\u2716",
                                           "\u25BC", "\u25C0", "\u25B6", "\u2600", "\u263E",
                                           "\u266A", "\u2B1F", "\u2B22", "\u273F", "\u2602"};
  static constexpr const char* Outline[] = {"\u25CB", "\u25A1", "\u25B3", "\u25C7", "\u2606",
                                            "\u2661", "\u2667", "\u2664", "\u271B", "\u2715",
                                            "\u25BD", "\u25C1", "\u25B7", "\u263C", "\u263D",
                                            "\u266B", "\u2B20", "\u2B21", "\u2740", "\u2601"};
  // `shape` indexes both tables, so they must stay equally long and in the same order.
  constexpr int Shapes = static_cast<int>(std::size(Filled));
  static_assert(Shapes * 2 == DistinctSymbols);
  if (colorIx < 0) return {};
  const int shape = colorIx % Shapes;
  const int round = colorIx / Shapes;
  std::string symbol = round % 2 == 0 ? Filled[shape] : Outline[shape];
  // Index 45 is shape 5 in round 2: filled, with a dot. From 80 on, the symbols of 40 to 79 come
  // round again.
  if (round >= 2) symbol += "\u00B7";
  return symbol;
}

float HudFormat::ProgressRightInset(int paintedCount, int pixelTotal, float parentWidth) {
  // Avoids dividing by zero; the full width as inset leaves the bar empty. Otherwise 25 of 100
  // cells at width 200 gives 150.
  if (pixelTotal <= 0) return parentWidth;
  return (1.0f - static_cast<float>(paintedCount) / static_cast<float>(pixelTotal)) * parentWidth;
}

std::string HudFormat::SaveFailureNotice(ErrorKind kind) {
  // Any other kind reads as a full disk, so callers must first rule out errors that aren't disk
  // failures, as SaveFailed does.
  const char* reason = kind == ErrorKind::ReadOnly       ? "the disk is read-only"
                       : kind == ErrorKind::DeviceFailed ? "the disk reports an error"
                                                         : "the disk is full";
  return std::string("Your progress can't be saved: ") + reason;
}

}  // namespace tinfold::game
