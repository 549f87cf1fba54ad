#include "game/hud_format.hpp"

#include <cstdio>

namespace tinfold::game {

std::string HudFormat::Time(int seconds) {
  if (seconds < 0) seconds = 0;
  const int hours = (seconds / 3600) % 24;
  const int minutes = (seconds / 60) % 60;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds % 60);
  return text;
}

std::string HudFormat::Grouped(long long value, const content::NumberCulture& culture) {
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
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
  const float luminance = 0.299f * color.R + 0.587f * color.G + 0.114f * color.B;
  const float grey = luminance >= 0.4f ? 0.2f : 0.8f;
  return picture::PaletteColor{grey, grey, grey, color.A};
}

float HudFormat::ProgressRightInset(int paintedCount, int pixelTotal, float parentWidth) {
  if (pixelTotal <= 0) return parentWidth;
  return (1.0f - static_cast<float>(paintedCount) / static_cast<float>(pixelTotal)) * parentWidth;
}

std::string HudFormat::SaveFailureNotice(ErrorKind kind) {
  const char* reason = kind == ErrorKind::ReadOnly       ? "the disk is read-only"
                       : kind == ErrorKind::DeviceFailed ? "the disk reports an error"
                                                         : "the disk is full";
  return std::string("Your progress can't be saved: ") + reason;
}

}  // namespace tinfold::game
