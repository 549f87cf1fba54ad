/*
 * Renders strings on first request and serves them from a cache that shares one size.
 */
#include "game/view/text_sprites.hpp"

#include <cmath>

namespace tinfold::game::view {

std::shared_ptr<platform::Texture> TextSprites::Get(platform::Graphics& graphics,
                                                    const std::string& text, float pixelSize) {
  // The negated test also turns NaN into 1.
  if (!(pixelSize > 1)) pixelSize = 1;
  // Rendered at 50, a request for 53 reuses the set and 55 clears it.
  if (renderedSize <= 0 || std::fabs(pixelSize - renderedSize) > renderedSize * Tolerance) {
    // Whole pixels: the glyph cache of the graphics keys on them too.
    renderedSize = std::round(pixelSize);
    textures.clear();
  }
  if (auto it = textures.find(text); it != textures.end()) return it->second;
  platform::TextStyle style;
  style.Face = face;
  style.Size = renderedSize;
  style.Bold = bold;
  style.TextColor = {1, 1, 1, 1};
  style.Align = platform::TextAlign::Center;
  auto rendered = graphics.RenderText(text, style);
  std::shared_ptr<platform::Texture> texture = rendered ? *rendered : nullptr;
  // A failed render is stored as null and not retried until the set is cleared.
  textures.emplace(text, texture);
  return texture;
}

}  // namespace tinfold::game::view
