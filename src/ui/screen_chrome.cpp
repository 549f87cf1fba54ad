/*
 * Builds the common parts of a screen and refits them when its size changes. BeginScreen goes
 * first, as it adds the FollowScreen component in which PictureBody leaves its footer height.
 * FollowScreen finds the parts by child name, so an object under another name is skipped without
 * notice. HeaderBg is sized in screen pixels, while the header parts and the body keep design
 * units and are scaled by s.
 */
#include "ui/screen_chrome.hpp"

#include <utility>

#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/widgets.hpp"

namespace tinfold::ui::chrome {

Layout BeginScreen(SceneObject& root, const Stage& stage, float offsetY) {
  root.Rect().Stretch();
  const auto screen = stage.ScreenSize();
  Background(root);
  root.AddComponent<FollowScreen>().OffsetY = offsetY;
  return Layout{screen, FitScale(screen), offsetY};
}

void FollowScreen::Start() {
  if (Stage* stage = GetStage()) laidOutFor = stage->ScreenSize();
  laidOutScale = FitScale(laidOutFor);
}

void FollowScreen::Update(double) {
  Stage* stage = GetStage();
  if (!stage || stage->ScreenSize() == laidOutFor) return;
  const Vec2 screen = stage->ScreenSize();
  const float s = FitScale(screen), o = OffsetY;
  // Saved before laidOutScale is overwritten: the offsets of Notice and ReplayBar are corrected by
  // the ratio of the new scale to the old.
  const float before = laidOutScale;
  laidOutFor = screen;
  laidOutScale = s;
  SceneObject& root = Owner();
  if (auto* bg = root.Find("HeaderBg")) bg->Rect().SizeDelta.Y = HeaderHeight * s + o;
  for (const char* name : {"Header", "HeaderLeft", "HeaderRight", "Body", "Footer"}) {
    if (auto* part = root.Find(name)) part->Rect().LocalScale = {s, s};
  }
  for (const auto& name : HeightScaled) {
    // Scaled by screen height directly instead of by FitScale: a height of 1136 gives 0.5.
    if (auto* part = root.Find(name)) part->Rect().LocalScale = {screen.Y / 2272, screen.Y / 2272};
  }
  // Set by PictureBody; without it Body and Footer are rescaled but keep their sizes.
  if (PictureFooterHeight) {
    if (auto* body = root.Find("Body")) {
      auto& b = body->Rect();
      b.AnchoredPosition = {0, -(HeaderHeight * s + o)};
      b.SizeDelta = {screen.X / s, (screen.Y - o - (HeaderHeight + *PictureFooterHeight) * s) / s};
    }
    if (auto* footer = root.Find("Footer")) footer->Rect().SizeDelta.X = screen.X / s;
  }
  if (auto* notice = root.Find("Notice")) {
    auto& n = notice->Rect();
    // Multiplied because the design offset is not stored: -300 at scale 0.5 becomes -600 at scale
    // 1.
    n.AnchoredPosition.Y *= s / before;
    n.LocalScale = {s, s};
  }
  // The row above the footer: kept at its height above the bottom and across the screen.
  if (auto* row = root.Find("ReplayBar")) {
    auto& r = row->Rect();
    r.AnchoredPosition.Y *= s / before;
    r.SizeDelta.X = screen.X / s;
    r.LocalScale = {s, s};
  }
}

SceneObject& BackHeader(SceneObject& root, float s, float offsetY, std::function<void()> onBack) {
  auto& left = HeaderPart(root, "HeaderLeft", true, 400, s, offsetY);
  auto& back = widgets::IconButton(left, "BackButton", widgets::IconRole::Back);
  back.Owner().Rect().Place({0, 0.5f}, {40, 0}, back.Owner().Rect().SizeDelta);
  back.OnClick.AddListener(std::move(onBack));
  return left;
}

SceneObject& PictureBody(SceneObject& root, const Layout& layout, float footerHeight) {
  const auto [screen, s, o] = layout;
  auto& body = root.CreateChild("Body");
  auto& b = body.Rect();
  b.AnchorMin = b.AnchorMax = b.Pivot = {0.5f, 1};
  b.AnchoredPosition = {0, -(HeaderHeight * s + o)};
  // Divided by s because LocalScale multiplies it back. With a height of 2000, s 0.5, no offset
  // and 400 units of header and footer, the body is 3600 units, or 1800 pixels.
  // FollowScreen::Update repeats this formula, so the two must change together.
  b.SizeDelta = {screen.X / s, (screen.Y - o - (HeaderHeight + footerHeight) * s) / s};
  b.LocalScale = {s, s};
  if (auto* follow = root.GetComponent<FollowScreen>()) follow->PictureFooterHeight = footerHeight;
  return body;
}

void Background(SceneObject& root) {
  auto& background = root.CreateChild("Background");
  background.Rect().Stretch();
  auto& fill = background.AddComponent<Image>();
  fill.Tint = Skin::Background;
  // Keeps the full-screen fill from taking touches.
  fill.RaycastTarget = false;
}

SceneObject& HeaderBackground(SceneObject& root, float s, float offsetY) {
  // The size given here is replaced below, once the anchors span the parent's width.
  auto& bg = widgets::Panel(root, "HeaderBg", {100, 100}, Skin::Panel, 0, true).Owner();
  auto& r = bg.Rect();
  r.AnchorMin = {0, 1};
  r.AnchorMax = {1, 1};
  r.Pivot = {0.5f, 1};
  // The extension above covers the layout offset (a notch) in the header's colour.
  r.SizeDelta = {0, HeaderHeight * s + offsetY};
  r.AnchoredPosition = {0, 0};
  bg.GetComponent<Image>()->ShadowOffset = {0, -6};
  return bg;
}

SceneObject& HeaderPart(SceneObject& root, const char* name, bool left, float width, float s,
                        float offsetY) {
  auto& part = root.CreateChild(name);
  // The same corner serves as anchor and pivot, so scaling keeps the part in that corner, offsetY
  // below the top.
  part.Rect().Place({left ? 0.0f : 1.0f, 1}, {0, -offsetY}, {width, HeaderHeight});
  part.Rect().LocalScale = {s, s};
  return part;
}

Button& ButtonAt(SceneObject& parent, const char* name, const char* label, float x, float y,
                 float width, float height) {
  auto& button = widgets::TextButton(parent, name, label, {width, height});
  auto& r = button.Owner().Rect();
  // x and y run from the parent's lower-left corner to the button's own, with y upwards.
  r.AnchorMin = r.AnchorMax = {0, 0};
  r.Pivot = {0, 0};
  r.AnchoredPosition = {x, y};
  return button;
}

}  // namespace tinfold::ui::chrome
