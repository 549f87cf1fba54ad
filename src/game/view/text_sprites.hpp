#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/graphics.hpp"

namespace tinfold::game::view {

// Text rendered once into textures and drawn many times: the cell numbers and the
// chest on the picture. Textures are point-sampled, so a text is rendered at the
// pixel size it is drawn at; a size within Tolerance of the rendered one reuses the
// texture, a larger change renders the whole set again.
class TextSprites {
 public:
  static constexpr float Tolerance = 0.08f;  // share of the pixel size

  TextSprites(platform::Font face, bool bold) : face(face), bold(bold) {}

  // The texture of `text` at about `pixelSize` pixels a line (white ink), or null
  // without graphics. `pixelSize` of the whole set changes together.
  std::shared_ptr<platform::Texture> Get(platform::Graphics& graphics, const std::string& text,
                                         float pixelSize);
  // The size the set is rendered at now (0 before the first Get).
  float RenderedSize() const { return renderedSize; }
  int Count() const { return static_cast<int>(textures.size()); }
  void Clear() { textures.clear(); }

 private:
  platform::Font face;
  bool bold;
  float renderedSize = 0;
  std::map<std::string, std::shared_ptr<platform::Texture>, std::less<>> textures;
};

}  // namespace tinfold::game::view
