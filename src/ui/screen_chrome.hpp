#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/scene_object.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

// The parts full screens share: the page background, a header bar with a left and a
// right part, and buttons in the game's look.
namespace chrome {

// Layout units of the header bar (the design is 1280 × 2272).
inline constexpr float HeaderHeight = 200;

// The screen size, the design scale s and the layout offset o (pixels) of a screen.
struct Layout {
  Vec2 Screen;
  float S = 1;
  float O = 0;
};
// Stretches the screen's root over the stage and lays the page background under it.
Layout BeginScreen(SceneObject& root, const Stage& stage, float offsetY);
// The header's left part with the Back button.
SceneObject& BackHeader(SceneObject& root, float s, float offsetY, std::function<void()> onBack);
// The screen's body between the header and a footer `footerHeight` design units high,
// in design units scaled by s.
SceneObject& PictureBody(SceneObject& root, const Layout& layout, float footerHeight);

void Background(SceneObject& root);
// The header's full-width background, moved down by the layout offset o (pixels).
SceneObject& HeaderBackground(SceneObject& root, float s, float offsetY);
// A part of the header, pinned to the top-left (left) or top-right corner.
SceneObject& HeaderPart(SceneObject& root, const char* name, bool left, float width, float s,
                        float offsetY);
// Lays the screen's parts out again when the window changes size: the header's
// background and parts, the body and the footer (by their names), and the notice,
// with the formulas they were built with. BeginScreen puts it on the root;
// PictureBody tells it the footer's height.
class FollowScreen final : public Component {
 public:
  float OffsetY = 0;
  std::optional<float> PictureFooterHeight;  // a body between header and footer
  // Objects scaled by screen height / 2272 instead of s (the win screen's buttons).
  std::vector<std::string> HeightScaled;

 protected:
  void Start() override;
  void Update(double dt) override;

 private:
  Vec2 laidOutFor;
  float laidOutScale = 1;
};

// A rounded button placed in `parent` at (x, y) from its lower-left corner.
Button& ButtonAt(SceneObject& parent, const char* name, const char* label, float x, float y,
                 float width, float height = 140);

}  // namespace chrome
}  // namespace tinfold::ui
