/*
 * Builds the controls of one picture button once and from then on copies the state of its
 * PictureButton onto them. Awake creates the controls, keeps pointers to those that change and
 * finishes with a first Sync; later calls come through SyncIfChanged when the revision has moved.
 * State flows one way, from the button's look into the controls, while taps travel back through
 * the two click listeners.
 */
#include "lobby/view/picture_button_view.hpp"

#include <string>

#include "ui/button.hpp"
#include "ui/graphic.hpp"
#include "ui/skin.hpp"
#include "ui/text.hpp"
#include "ui/widgets.hpp"

namespace tinfold::lobby {

namespace {

// The level index 0 to 2 ties this table to LevelNames, the levels array and look.LevelBadges, so
// their orders must stay the same.
constexpr ui::Color LevelColors[3] = {
    {0.30f, 0.74f, 0.46f, 1}, {0.98f, 0.64f, 0.22f, 1}, {0.93f, 0.35f, 0.40f, 1}};
constexpr const char* LevelNames[3] = {"Easy", "Normal", "Hard"};

// A small rounded label in a corner of the button.
ui::SceneObject& Pill(ui::SceneObject& parent, const char* name, const char* text, ui::Vec2 corner,
                      ui::Vec2 offset, float width, ui::Color color) {
  // The corner radius of 32 is half the height of 64, which rounds the ends into half circles
  // whatever the width.
  ui::Image& pill = ui::widgets::Panel(parent, name, {width, 64}, color, 32, false);
  pill.RaycastTarget = false;
  pill.Owner().Rect().Place(corner, offset, {width, 64});
  ui::Text& label = ui::widgets::Label(pill.Owner(), "Label", text, 38, ui::Skin::AccentText);
  label.Bold = true;
  label.Owner().Rect().Stretch();
  return pill.Owner();
}

}  // namespace

void PictureButtonView::Awake() {
  ui::SceneObject& root = Owner();
  auto& rect = root.Rect();
  // Anchor and pivot are both the top centre, so the position Sync copies runs from the parent's
  // top centre to this button's top centre.
  rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.5f, 1};

  auto& background = root.AddComponent<ui::Image>();
  background.Tint = ui::Skin::Panel;
  background.CornerRadius = 28;
  background.Shadow = true;
  auto& open = root.AddComponent<ui::Button>();
  // The listener reaches the PictureButton through a reference, so that object must outlive the
  // view.
  open.OnClick.AddListener([this] { button.OnOpenClick(); });

  ui::SceneObject& thumbObject = root.CreateChild("Thumbnail");
  thumbObject.Rect().Stretch(10);
  thumb = &thumbObject.AddComponent<ui::Image>();
  thumb->RaycastTarget = false;
  thumb->Tint = PictureButton::Transparent;
  // The whole picture, its cells as even squares of whole pixels.
  thumb->PreserveAspect = true;
  thumb->WholeTexels = true;

  // All three level pills lie on the same spot at the bottom left; Sync shows each by its own
  // flag.
  for (int i = 0; i < 3; ++i) {
    levels[i] = &Pill(root, LevelNames[i], LevelNames[i], {0, 0}, {24, 24}, 170, LevelColors[i]);
  }
  newBadge = &Pill(root, "New", "NEW", {0, 1}, {24, -24}, 120, ui::Skin::Accent);
  doneBadge = &Pill(root, "Done", "DONE", {1, 1}, {-24, -24}, 140, {0.30f, 0.74f, 0.46f, 1});
  // A started picture is never done: its share painted takes the done badge's corner.
  progressBadge = &Pill(root, "Progress", "0%", {1, 1}, {-24, -24}, 140, ui::Skin::Accent);
  // Pill returns only the outer object, so the text is found by the child name "Label" that Pill
  // gives it; renaming it there would leave progressText null and the share would stay at "0%".
  if (auto* label = progressBadge->Find("Label")) progressText = label->GetComponent<ui::Text>();

  ui::Image& infoPanel = ui::widgets::Panel(
      root, "Information", {190, 64},
      {ui::Skin::Panel.R, ui::Skin::Panel.G, ui::Skin::Panel.B, 0.92f}, 32, false);
  infoPanel.RaycastTarget = false;
  infoPanel.Owner().Rect().Place({1, 0}, {-24, 24}, {190, 64});
  info = &infoPanel.Owner();
  ui::Text& brush = ui::widgets::Label(*info, "Icon", "\xF0\x9F\x96\x8C", 40, {1, 1, 1, 1});
  brush.Face = platform::Font::Emoji;
  brush.Owner().Rect().Place({0, 0.5f}, {12, 0}, {56, 56});
  paintedText = &ui::widgets::Label(*info, "Painted", "0", 38, ui::Skin::TextColor);
  paintedText->Owner().Rect().Place({1, 0.5f}, {-16, 0}, {110, 56});
  paintedText->Anchor = ui::TextAnchor::MiddleRight;

  // Unlike the badges, this panel is not taken out of raycasts, because it has a click of its own.
  // A radius of 60 on a 120 square makes it a circle.
  ui::Image& remove = ui::widgets::Panel(
      root, "DeleteButton", {120, 120},
      {ui::Skin::Panel.R, ui::Skin::Panel.G, ui::Skin::Panel.B, 0.95f}, 60, true);
  remove.Owner().Rect().Place({1, 1}, {-16, -16}, {120, 120});
  ui::Text& bin = ui::widgets::Label(remove.Owner(), "Icon", "\xF0\x9F\x97\x91", 56, {1, 1, 1, 1});
  bin.Face = platform::Font::Emoji;
  bin.Owner().Rect().Stretch(20);
  remove.Owner().AddComponent<ui::Button>().OnClick.AddListener([this] { button.OnDeleteClick(); });
  deleteButton = &remove.Owner();
  // Must come last: Sync uses the pointers set above, all but progressText without a null test.
  Sync();
}

void PictureButtonView::Sync() {
  shownRevision = button.Revision();
  auto& rect = Owner().Rect();
  const Vector2 pos = button.GetPos();
  const Vector2 size = button.GetSize();
  const Vector2 scale = button.OwnScale();
  rect.AnchoredPosition = {pos.X, pos.Y};
  rect.SizeDelta = {size.X, size.Y};
  rect.LocalScale = {scale.X, scale.Y};
  if (Owner().ActiveSelf() != button.Active()) Owner().SetActive(button.Active());

  const PictureButtonLook& look = button.Look();
  thumb->Sprite = look.ImageTexture;
  thumb->Tint = look.ImageColor;
  for (int i = 0; i < 3; ++i) levels[i]->SetActive(look.LevelBadges[i]);
  newBadge->SetActive(look.NewBadge);
  // An imported picture has its delete button in the done badge's corner and no new
  // badge, so its done badge moves to the new badge's corner.
  doneBadge->SetActive(look.DoneBadge);
  if (look.DeleteButton) {
    doneBadge->Rect().Place({0, 1}, {24, -24}, {140, 64});
    progressBadge->Rect().Place({0, 1}, {24, -24}, {140, 64});
  } else {
    // Set back explicitly, because a pooled button may have shown an imported picture before and
    // would otherwise keep its badges at the top left.
    doneBadge->Rect().Place({1, 1}, {-24, -24}, {140, 64});
    progressBadge->Rect().Place({1, 1}, {-24, -24}, {140, 64});
  }
  // Both badges share a corner in either layout, so the done badge wins when the look carries
  // both.
  progressBadge->SetActive(look.Progress.has_value() && !look.DoneBadge);
  if (look.Progress && progressText) progressText->SetText(std::to_string(*look.Progress) + "%");
  info->SetActive(look.Information);
  paintedText->SetText(look.PaintedText);
  deleteButton->SetActive(look.DeleteButton);
}

}  // namespace tinfold::lobby
