#pragma once

#include <functional>
#include <memory>

#include "imageutil/rgb_image.hpp"
#include "platform/graphics.hpp"

namespace tinfold::lobby {

// The scroll view that holds a picture grid, as the grid sees it. Content units are
// those of the 1280-unit design; the content is scaled to the grid's width.
class IListScroll {
 public:
  virtual ~IListScroll() = default;
  // The grid's width and its viewport's height, in the viewport's own units.
  virtual float GridWidth() const = 0;
  virtual float ViewportHeight() const = 0;
  // The content's vertical position: 0 at the top, growing as the list scrolls up.
  virtual float ContentY() const = 0;
  virtual float ContentScaleY() const = 0;
  virtual void SetContentScale(float scale) = 0;
  virtual void SetContentHeight(float height) = 0;
  // 1 = the top of the list.
  virtual void SetVerticalNormalizedPosition(float position) = 0;
  virtual bool IsActive() const = 0;
  virtual platform::Vec2 Velocity() const = 0;
  virtual void StopMovement() = 0;
};

// Makes a texture of a decoded thumbnail (Rgb8, rows bottom up). Null on failure.
using TextureFactory =
    std::function<std::shared_ptr<platform::Texture>(const imageutil::RgbImage& image)>;

// The factory that uploads through the screen's graphics.
inline TextureFactory GraphicsTextures(platform::Graphics& graphics) {
  return [&graphics](const imageutil::RgbImage& image) -> std::shared_ptr<platform::Texture> {
    auto made = graphics.CreateTexture(image.Width, image.Height, platform::TextureFormat::Rgb8,
                                       image.Pixels);
    return made ? *made : nullptr;
  };
}

}  // namespace tinfold::lobby
