/*
 * Builds the loading screen in code and shows the start-up's progress on it. Awake creates the
 * background, the title card and the footer with its status text and bar, and keeps handles to the
 * parts that change later. Status only stores a report; Update applies it in a later frame, and
 * also rescales the layout when the stage size has changed.
 */
#include "loading/loading_view.hpp"

#include <algorithm>

#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"

namespace tinfold::content {
namespace {

constexpr float BarHeight = 36;

ui::Image& AddPanel(ui::SceneObject& object, ui::Color tint, float radius, bool shadow) {
  auto& image = object.AddComponent<ui::Image>();
  image.Tint = tint;
  image.CornerRadius = radius;
  image.Shadow = shadow;
  // Panels are decoration and must not catch pointer input.
  image.RaycastTarget = false;
  return image;
}

ui::Text& AddText(ui::SceneObject& object, std::string content, float size, ui::Color color,
                  bool bold = false) {
  auto& text = object.AddComponent<ui::Text>();
  text.Content = std::move(content);
  text.FontSize = size;
  text.TextColor = color;
  text.Bold = bold;
  return text;
}

}  // namespace

void LoadingView::Awake() {
  auto& root = Owner();
  root.Rect().Stretch();
  auto& background = root.CreateChild("Background");
  background.Rect().Stretch();
  AddPanel(background, ui::Skin::Background, 0, false);

  // Body: the upper part of the design, the game's name on a card.
  auto& bodyObject = root.CreateChild("Body");
  bodyObject.Rect().Place({0.5f, 1}, {0, 0}, {1280, 1872});
  auto& card = bodyObject.CreateChild("Card");
  card.Rect().Place({0.5f, 0.5f}, {0, 60}, {880, 880});
  AddPanel(card, ui::Skin::Panel, 120, true);
  auto& icon = card.CreateChild("Icon");
  icon.Rect().Place({0.5f, 0.5f}, {0, 140}, {360, 360});
  auto& iconText = AddText(icon, "\xF0\x9F\x8E\xA8", 300, {1, 1, 1, 1});  // artist palette
  iconText.Face = platform::Font::Emoji;
  auto& title = card.CreateChild("Title");
  title.Rect().Place({0.5f, 0.5f}, {0, -150}, {800, 170});
  AddText(title, "Tinfold", 150, ui::Skin::TextColor, true);
  auto& subtitle = card.CreateChild("Subtitle");
  subtitle.Rect().Place({0.5f, 0.5f}, {0, -290}, {800, 90});
  AddText(subtitle, "Color by number", 64, ui::Skin::MutedText);

  // Footer: status text over the bar.
  auto& footerObject = root.CreateChild("Footer");
  footerObject.Rect().Place({0.5f, 0}, {0, 0}, {1280, 400});
  auto& status = footerObject.CreateChild("Status");
  status.Rect().Place({0.5f, 0.5f}, {0, 70}, {1100, 90});
  statusText = &AddText(status, "", 56, ui::Skin::MutedText);
  auto& track = footerObject.CreateChild("ProgressBar");
  track.Rect().Place({0.5f, 0.5f}, {0, -40}, {BarLength, BarHeight});
  // A radius of half the height, 36 / 2 = 18, rounds the ends into half circles.
  AddPanel(track, ui::Skin::Current.Quiet, BarHeight / 2, false);
  // The moving element: its right edge sits percent × BarLength from the left end.
  auto& fill = track.CreateChild("Bar");
  // Anchored to the track's left edge over its full height, with the pivot on the left: the width
  // alone moves the right edge, and a height delta of 0 means as high as the track.
  fill.Rect().AnchorMin = {0, 0};
  fill.Rect().AnchorMax = {0, 1};
  fill.Rect().Pivot = {0, 0.5f};
  fill.Rect().AnchoredPosition = {0, 0};
  fill.Rect().SizeDelta = {0, 0};
  AddPanel(fill, ui::Skin::Accent, BarHeight / 2, false);
  fill.SetActive(false);

  body = &bodyObject;
  footer = &footerObject;
  bar = &fill;
}

void LoadingView::Start() {
  Fit();
}

// The background is left out because it stretches with the root.
void LoadingView::Fit() {
  // Again at every resize: the body and the footer keep the design's proportions.
  scaledFor = GetStage()->ScreenSize();
  float s = GetStage()->ScaleFactor();
  if (auto* b = body.Get()) b->Rect().LocalScale = {s, s};
  if (auto* f = footer.Get()) f->Rect().LocalScale = {s, s};
}

// A newer report replaces one still waiting, so quick steps within one frame show only the last.
// Without a stage the frame counts as 0.
void LoadingView::Status(float percent, std::string status) {
  pending = Pending{percent, std::move(status), GetStage() ? GetStage()->Frame() : 0};
}

void LoadingView::Update(double) {
  if (!(GetStage()->ScreenSize() == scaledFor)) Fit();
  // Strictly later than the report's frame, so the result doesn't depend on whether Status ran
  // before or after Update in that frame.
  if (pending && GetStage()->Frame() > pending->Frame) {
    Apply(pending->Percent, pending->Text);
    pending.reset();
  }
}

void LoadingView::Apply(float percent, const std::string& status) {
  shownPercent = percent;
  if (statusText) statusText->Content = status;
  if (auto* fill = bar.Get()) {
    float offset = std::clamp(percent, 0.0f, 1.0f) * BarLength;
    // A pill is never narrower than it is high; an empty bar shows no pill at all.
    fill->SetActive(offset > 0);
    // An offset of 10 is drawn 36 wide; from 36 on, the width is the offset itself.
    fill->Rect().SizeDelta = {std::max(offset, BarHeight), 0};
  }
}

// Computed from the percent as reported, without the clamp and the minimum width that Apply uses
// for drawing.
float LoadingView::BarOffset() const {
  return shownPercent * BarLength;
}

const std::string& LoadingView::StatusText() const {
  // Static, so that the returned reference stays valid when there is no text object.
  static const std::string empty;
  return statusText ? statusText->Content : empty;
}

}  // namespace tinfold::content
