/*
 * Start shows the current sprite and Update steps to the next once the summed frame time exceeds
 * `time`.
 */
#include "controls/auto_image.hpp"

#include "ui/graphic.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::controls {

void AutoImage::ShowCurrent() {
  if (!image || sprites.empty()) return;
  // An index set from outside may be out of range; it falls back to the first sprite before the
  // lookup.
  if (spriteId < 0 || spriteId >= static_cast<int>(sprites.size())) spriteId = 0;
  image->Sprite = sprites[static_cast<size_t>(spriteId)];
}

void AutoImage::Start() {
  if (!image) image = Owner().GetComponent<ui::Image>();
  ShowCurrent();
}

void AutoImage::Update(double dt) {
  totalTime += static_cast<float>(dt);
  if (totalTime <= time) return;
  totalTime = 0;
  ++spriteId;
  if (spriteId >= static_cast<int>(sprites.size())) spriteId = 0;
  ShowCurrent();
}

}  // namespace tinfold::controls
