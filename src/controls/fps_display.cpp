/*
 * Keeps a running average of the frame time and writes it to the text each frame.
 */
#include "controls/fps_display.hpp"

#include <cstdio>

#include "ui/scene_object.hpp"
#include "ui/text.hpp"

namespace tinfold::controls {

std::string FPSDisplay::Format(float dt) {
  char line[64];
  std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000,
                dt > 0 ? 1.0 / static_cast<double>(dt) : 0.0);
  return line;
}

void FPSDisplay::Update(double dt) {
  if (!text) text = Owner().GetComponent<ui::Text>();
  // Moves a tenth of the gap per frame: from 0, a 16 ms frame gives 1.6 ms.
  deltaTime += (static_cast<float>(dt) - deltaTime) * 0.1f;
  if (text) text->Content = Format(deltaTime);
}

}  // namespace tinfold::controls
