#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/constants.hpp"
#include "finished/scene/screen_context.hpp"
#include "popups/popup_helpers.hpp"
#include "screens/parameters.hpp"
#include "ui/button.hpp"
#include "ui/component.hpp"
#include "ui/scene_object.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::finished {

// The parts the finished-picture screens share: the page background, a header bar
// with a left and a right part, buttons in the game's look, and a line that tells
// the player where a shared picture went.
namespace chrome {

// Layout units of the header bar (the design is 1280 × 2272).
inline constexpr float HeaderHeight = 200;

// The parameters a screen was opened with, with the shared context put in `context`;
// nothing when either is missing (without a context the player goes back to loading).
template <class P>
std::optional<P> OpenScreen(ui::Stage& stage, FinishedPlatform& platform,
                            std::unique_ptr<ScreenContext>& context) {
  auto& scenes = stage.Scenes();
  auto params = popups::PopupHelpers::TakeSceneParameters<P>(scenes);
  if (params) context = ScreenContext::Find(stage, platform);
  if (!params || !context) {
    if (params) scenes.LoadScene(content::Constants::LoadingScene);
    return std::nullopt;
  }
  return params;
}

// The screen size, the design scale s and the layout offset o (pixels) of a screen.
struct Layout {
  ui::Vec2 Screen;
  float S = 1;
  float O = 0;
};
// Stretches the screen's root over the stage and lays the page background under it.
Layout BeginScreen(ui::SceneObject& root, const ui::Stage& stage, float offsetY);
// The header's left part with the Back button.
ui::SceneObject& BackHeader(ui::SceneObject& root, float s, float offsetY,
                            std::function<void()> onBack);
// The picture's body between the header and a footer `footerHeight` design units high,
// in design units scaled by s.
ui::SceneObject& PictureBody(ui::SceneObject& root, const Layout& layout, float footerHeight);

void Background(ui::SceneObject& root);
// The header's full-width background, moved down by the layout offset o (pixels).
ui::SceneObject& HeaderBackground(ui::SceneObject& root, float s, float offsetY);
// A part of the header, pinned to the top-left (left) or top-right corner.
ui::SceneObject& HeaderPart(ui::SceneObject& root, const char* name, bool left, float width,
                            float s, float offsetY);
// Lays the screen's parts out again when the window changes size: the header's
// background and parts, the body and the footer (by their names), and the notice,
// with the formulas they were built with. BeginScreen puts it on the root;
// PictureBody tells it the footer's height.
class FollowScreen final : public ui::Component {
 public:
  float OffsetY = 0;
  std::optional<float> PictureFooterHeight;  // a body between header and footer
  // Objects scaled by screen height / 2272 instead of s (the win screen's buttons).
  std::vector<std::string> HeightScaled;

 protected:
  void Start() override;
  void Update(double dt) override;

 private:
  ui::Vec2 laidOutFor;
  float laidOutScale = 1;
};

// A rounded button placed in `parent` at (x, y) from its lower-left corner.
ui::Button& ButtonAt(ui::SceneObject& parent, const char* name, const char* label, float x, float y,
                     float width, float height = 140);

}  // namespace chrome

// A message for a few seconds (where a shared file went), `bottom` design units above
// the bottom of the screen.
class Notice final : public ui::Component {
 public:
  static constexpr double ShownSeconds = 5;
  static Notice& Build(ui::SceneObject& root, float s, float bottom);
  void Show(const std::string& message);
  const std::string& Message() const { return text->Content; }

 protected:
  void Update(double dt) override;

 private:
  ui::Text* text = nullptr;
  double left = 0;
};

}  // namespace tinfold::finished
