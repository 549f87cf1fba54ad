#pragma once

#include <string>

#include "picture/color.hpp"
#include "platform/result.hpp"
#include "util/abbreviate_number.hpp"

namespace tinfold::game {

// The HUD's texts and colours, apart from the controls that show them.
struct HudFormat {
  // "hh:mm:ss" of the day part: 3725 → "01:02:05", 25 hours → "01:00:00".
  static std::string Time(int seconds);
  // A whole number with group separators: 1234567 → "1,234,567".
  static std::string Grouped(long long value, const content::NumberCulture& culture = {});
  // "{painted:N0}/{total:N0}" of the info panel.
  static std::string PaintInfo(int paintedCount, int pixelTotal,
                               const content::NumberCulture& culture = {});
  // The ink of a number on a colour (picture::NumberInk).
  static picture::PaletteColor TextColor(const picture::PaletteColor& color);
  // The colour aid's symbol of a colour index: 20 shapes filled, then the same 20 as
  // outlines, so up to 40 colours each have their own; beyond that the shapes repeat
  // with a dot. Every one is a glyph of the numbers' font.
  static std::string ColorSymbol(int colorIx);
  static constexpr int DistinctSymbols = 40;
  // The badge of a level: 1 easy, 2 normal, 3 hard, 0 none.
  static int LevelBadge(int level) { return level >= 1 && level <= 3 ? level : 0; }
  // Left edge of the painted-count text: 8 without a badge, 220 with one.
  static float PaintTextLeft(int level) { return level <= 0 ? 8.0f : 220.0f; }
  // The progress bar's right inset: (1 - painted / total) × the parent's width.
  static float ProgressRightInset(int paintedCount, int pixelTotal, float parentWidth);
  // The one line shown when a save fails for the disk: "Your progress can't be saved: the
  // disk is full", or read-only, or failing.
  static std::string SaveFailureNotice(ErrorKind kind);

  HudFormat() = delete;
};

}  // namespace tinfold::game
