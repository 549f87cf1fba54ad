/*
 * Scales the canvas once, at start, to fill the camera's height.
 */
#include "controls/world_canvas_fitter.hpp"

#include "ui/scene.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::controls {

void WorldCanvasFitter::Start() {
  ui::Scene* scene = GetScene();
  if (!WorldSpace || OrthographicSize <= 0 || !scene) return;
  const ui::Vec2 screen = scene->ScreenSize();
  if (screen.Y <= 0) return;
  auto& rect = Owner().Rect();
  rect.SetSize(screen);
  // With half height 5 and 1000 pixels, k is 0.01, so the canvas spans 10 world units.
  const float k = 2 * OrthographicSize / screen.Y;
  rect.LocalScale = {k, k};
}

}  // namespace tinfold::controls
