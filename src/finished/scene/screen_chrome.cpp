/*
 * Builds the background, header, body and message bar of the finished-picture screens and refits
 * them when the window changes size. BeginScreen has to run before PictureBody, because it adds
 * the FollowScreen component in which PictureBody records the footer height. FollowScreen holds no
 * pointers to the parts but finds them by object name, so a renamed part silently stops following.
 * Layout offsets are in pixels, while sizes inside a scaled part are in design units.
 */
#include "finished/scene/screen_chrome.hpp"

#include <utility>

#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {
namespace chrome {

Layout BeginScreen(ui::SceneObject& root, const ui::Stage& stage, float offsetY) {
  root.Rect().Stretch();
  const auto screen = stage.ScreenSize();
  Background(root);
  root.AddComponent<FollowScreen>().OffsetY = offsetY;
  return Layout{screen, ui::FitScale(screen), offsetY};
}

// Takes the stage size at start as the one the parts were built for, so Update does nothing until
// the size differs from it.
void FollowScreen::Start() {
  if (ui::Stage* stage = GetStage()) laidOutFor = stage->ScreenSize();
  laidOutScale = ui::FitScale(laidOutFor);
}

void FollowScreen::Update(double) {
  ui::Stage* stage = GetStage();
  if (!stage || stage->ScreenSize() == laidOutFor) return;
  const ui::Vec2 screen = stage->ScreenSize();
  const float s = ui::FitScale(screen), o = OffsetY;
  // The old scale is read before it is overwritten, since the notice below is moved by the ratio
  // of new to old.
  const float before = laidOutScale;
  laidOutFor = screen;
  laidOutScale = s;
  ui::SceneObject& root = Owner();
  auto part = [&](const char* name) { return root.Find(name); };
  if (auto* bg = part("HeaderBg")) bg->Rect().SizeDelta.Y = HeaderHeight * s + o;
  // Names a screen does not have are skipped. The offset of the header parts is in pixels and does
  // not depend on s, so their scale is all that changes.
  for (const char* name : {"Header", "HeaderLeft", "HeaderRight", "Body", "Footer"}) {
    if (auto* o2 = part(name)) o2->Rect().LocalScale = {s, s};
  }
  for (const auto& name : HeightScaled) {
    // A window 1136 high gives 1136 / 2272 = 0.5, whatever its width.
    if (auto* o2 = root.Find(name)) o2->Rect().LocalScale = {screen.Y / 2272, screen.Y / 2272};
  }
  // Without a footer height, as on the win screen, the body is only rescaled and keeps its size
  // and position.
  if (PictureFooterHeight) {
    if (auto* body = part("Body")) {
      auto& b = body->Rect();
      b.AnchoredPosition = {0, -(HeaderHeight * s + o)};
      b.SizeDelta = {screen.X / s, (screen.Y - o - (HeaderHeight + *PictureFooterHeight) * s) / s};
    }
    if (auto* footer = part("Footer")) footer->Rect().SizeDelta.X = screen.X / s;
  }
  if (auto* notice = part("Notice")) {
    auto& n = notice->Rect();
    // The notice was placed at (bottom + 24) * s, so the ratio moves it without knowing bottom:
    // 324 at scale 1 becomes 162 at scale 0.5.
    n.AnchoredPosition.Y *= s / before;
    n.LocalScale = {s, s};
  }
}

ui::SceneObject& BackHeader(ui::SceneObject& root, float s, float offsetY,
                            std::function<void()> onBack) {
  auto& left = HeaderPart(root, "HeaderLeft", true, 400, s, offsetY);
  ButtonAt(left, "BackButton", "Back", 40, 30, 260).OnClick.AddListener(std::move(onBack));
  return left;
}

ui::SceneObject& PictureBody(ui::SceneObject& root, const Layout& layout, float footerHeight) {
  const auto [screen, s, o] = layout;
  auto& body = root.CreateChild("Body");
  auto& b = body.Rect();
  b.AnchorMin = b.AnchorMax = b.Pivot = {0.5f, 1};
  b.AnchoredPosition = {0, -(HeaderHeight * s + o)};
  // Sizes are divided by s because LocalScale multiplies them again. With a 640 × 1136 screen, s =
  // 0.5, o = 0 and a footer of 400, the height is (1136 - 600 * 0.5) / 0.5 = 1672 units, or 836
  // pixels between a header of 100 and a footer of 200. Update above repeats this formula, so
  // change both together.
  b.SizeDelta = {screen.X / s, (screen.Y - o - (HeaderHeight + footerHeight) * s) / s};
  b.LocalScale = {s, s};
  if (auto* follow = root.GetComponent<FollowScreen>()) follow->PictureFooterHeight = footerHeight;
  return body;
}

void Background(ui::SceneObject& root) {
  auto& background = root.CreateChild("Background");
  background.Rect().Stretch();
  auto& fill = background.AddComponent<ui::Image>();
  fill.Tint = ui::Skin::Background;
  fill.RaycastTarget = false;
}

ui::SceneObject& HeaderBackground(ui::SceneObject& root, float s, float offsetY) {
  auto& bg = ui::widgets::Panel(root, "HeaderBg", {100, 100}, ui::Skin::Panel, 0, true).Owner();
  auto& r = bg.Rect();
  r.AnchorMin = {0, 1};
  r.AnchorMax = {1, 1};
  r.Pivot = {0.5f, 1};
  // The extension above covers the layout offset (a notch) in the header's colour.
  r.SizeDelta = {0, HeaderHeight * s + offsetY};
  r.AnchoredPosition = {0, 0};
  bg.GetComponent<ui::Image>()->ShadowOffset = {0, -6};
  return bg;
}

ui::SceneObject& HeaderPart(ui::SceneObject& root, const char* name, bool left, float width,
                            float s, float offsetY) {
  auto& part = root.CreateChild(name);
  part.Rect().Place({left ? 0.0f : 1.0f, 1}, {0, -offsetY}, {width, HeaderHeight});
  part.Rect().LocalScale = {s, s};
  return part;
}

ui::Button& ButtonAt(ui::SceneObject& parent, const char* name, const char* label, float x, float y,
                     float width, float height) {
  auto& button = ui::widgets::TextButton(parent, name, label, {width, height});
  auto& r = button.Owner().Rect();
  r.AnchorMin = r.AnchorMax = {0, 0};
  r.Pivot = {0, 0};
  r.AnchoredPosition = {x, y};
  return button;
}

}  // namespace chrome

Notice& Notice::Build(ui::SceneObject& root, float s, float bottom) {
  auto& holder = root.CreateChild("Notice");
  // Above the footer's buttons, so it covers none of them; a dark bar keeps the
  // text readable over the picture.
  holder.Rect().Place({0.5f, 0}, {0, (bottom + 24) * s}, {1200, 150});
  holder.Rect().LocalScale = {s, s};
  auto& notice = holder.AddComponent<Notice>();
  auto& bar = ui::widgets::Panel(holder, "Bar", {1200, 150}, {0.17f, 0.18f, 0.26f, 0.94f}, 40);
  bar.RaycastTarget = false;
  bar.Owner().Rect().Stretch();
  notice.text = &ui::widgets::Label(holder, "Text", "", 40, {1, 1, 1, 1});
  notice.text->Owner().Rect().Stretch(24);
  notice.text->Wrap = true;
  holder.SetActive(false);
  return notice;
}

void Notice::Show(const std::string& message) {
  text->SetText(message);
  // A new message restarts the full time instead of adding to what is left of the previous one.
  left = ShownSeconds;
  Owner().SetActive(true);
}

void Notice::Update(double dt) {
  if (left <= 0) return;
  left -= dt;
  if (left <= 0) Owner().SetActive(false);
}

}  // namespace tinfold::finished
