#pragma once

#include <memory>
#include <vector>

#include "platform/graphics.hpp"
#include "ui/component.hpp"

namespace tinfold::ui {
class Image;
}

namespace tinfold::controls {

// A slideshow: shows sprites[spriteId] at start, then the next image every `time`
// seconds of frame time, wrapping to the first.
class AutoImage : public ui::Component {
 public:
  std::vector<std::shared_ptr<platform::Texture>> sprites;
  float time = 8;
  ui::Image* image = nullptr;  // defaults to the image on the same object
  int spriteId = 0;
  float totalTime = 0;

 protected:
  void Start() override;
  void Update(double dt) override;

 private:
  void ShowCurrent();
};

}  // namespace tinfold::controls
