#pragma once

#include "ui/component.hpp"

namespace tinfold::controls {

// Sizes a canvas placed in the world with an orthographic camera so that one canvas
// unit is one screen pixel. Screen-space canvases (the default) are left alone.
class WorldCanvasFitter : public ui::Component {
 public:
  bool WorldSpace = false;
  float OrthographicSize = 0;  // the camera's half height in world units

 protected:
  void Start() override;
};

}  // namespace tinfold::controls
