#pragma once

#include <string>

#include "ui/component.hpp"

namespace tinfold::ui {
class Text;
}

namespace tinfold::controls {

// The smoothed frame time and rate, "16.7 ms (60 fps)".
class FPSDisplay : public ui::Component {
 public:
  float deltaTime = 0;
  ui::Text* text = nullptr;  // defaults to the text on the same object

  static std::string Format(float deltaTime);

 protected:
  void Update(double dt) override;
};

}  // namespace tinfold::controls
