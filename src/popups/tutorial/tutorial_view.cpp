/*
 * Draws the tutorial on which TutorialController plays its steps. Awake builds the objects and
 * then the controller, Start lays them out and lets the controller begin a frame later, and taps
 * go to the controller, which answers through the ITutorialView methods. These share ringTarget,
 * ringFactor and handSizeOf: tweens change just the factor, and Follow turns the three into the
 * places of ring, hand and overlay hole. LoadArt brings in the pictures meanwhile, so the code
 * that shows a picture copes with one that has not come yet.
 */
#include "popups/tutorial/tutorial_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/log.hpp"
#include "ui/button.hpp"
#include "ui/draw_context.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::popups {

using ui::operator*;
using ui::operator+;
using ui::operator-;
using ui::operator/;

namespace {

constexpr float HeaderHeight = 300;
constexpr float FooterHeight = 440;
constexpr float ToolSize = 200;
constexpr float ToolX = 170;       // either side of the middle
constexpr float CellTarget = 120;  // a touch target of about 4 × 4 cells
// The picture's width in the body; its cells are about 26 units across.
constexpr float PictureSize = 1140;
constexpr ui::Color Dark{0.2f, 0.2f, 0.2f, 1};
constexpr ui::Color Shade{0.05f, 0.05f, 0.12f, 0};
// The ring's picture reaches this far past its box, and its hole (the ring's inside)
// is this many box sizes across (see make_tutorial_art.py: band at 0.80–0.96; the hole reaches
// under the band).
constexpr float RingOverhang = 0.2f;
// The ring picture is 1 + 2 × 0.2 = 1.4 boxes wide and 0.84 of that is hole, which gives 1.176: on
// a 200 unit tool the hole is about 235 units across.
constexpr float HoleSize = (1 + 2 * RingOverhang) * 0.84f;
// The pulse: the ring swings to this many times its target's size and back, each swing
// this long, drawn this many times a swing.
constexpr float PulseScale = 1.2f;
constexpr float PulseSeconds = 0.28f;
constexpr float PulseFramesPerSwing = 2;

float ScaleX(const ui::Transform2D& m) {
  return std::hypot(m.A, m.B);
}
float ScaleY(const ui::Transform2D& m) {
  return std::hypot(m.C, m.D);
}

// Takes the middle of the rectangle rather than the object's origin, so the result does not depend
// on the pivot.
ui::Vec2 WorldCentre(const ui::SceneObject& o) {
  return o.Rect().LocalToWorld().Apply(o.Rect().LocalRect().Center());
}

ui::Text& AddText(ui::SceneObject& parent, std::string name, std::string content, float size,
                  ui::Color color, ui::Vec2 box, bool bold) {
  auto& text = ui::widgets::Label(parent, std::move(name), std::move(content), size, color);
  text.Bold = bold;
  text.Wrap = true;
  text.Owner().Rect().SizeDelta = box;
  return text;
}

}  // namespace

// The darkening overlay with a round hole where the ring is: opaque quads around the
// hole and the soft-edged hole picture inside it. While the ring pulses, the quads
// around the frame (a box the pulse stays within) keep still and only those inside it
// follow the hole, so that a pulse changes nothing far from the ring.
class Spotlight final : public ui::Graphic {
 public:
  // Where the hole is and how far it and its frame reach, in world units; set as the
  // ring follows its target.
  std::optional<ui::Vec2> HoleCentre;
  float HoleRadius = 0;
  // Stays fixed during a pulse while HoleRadius swings; 0 makes the hole its own frame.
  float FrameRadius = 0;
  std::shared_ptr<platform::Texture> Hole;

  // Taps must pass through the darkening to the tools and cells drawn under it.
  Spotlight() { RaycastTarget = false; }

  void Draw(ui::DrawContext& ctx) override {
    auto white = ctx.Skins.White();
    // Nothing is drawn while the tint is transparent, before Follow has set a hole, or without the
    // white texture that fills the quads.
    if (DrawTint().A <= 0 || !HoleCentre || !white) return;
    const ui::Rect outer = Owner().Rect().LocalRect();
    auto toLocal = Owner().Rect().WorldToLocal();
    // A transform without an inverse, such as one scaled to zero, ends here, before its scale is
    // used as a divisor.
    if (!toLocal) return;
    const ui::Vec2 centre = toLocal->Apply(*HoleCentre);
    // One factor serves both axes because Layout scales the overlay evenly. At a world scale of
    // 0.5, a world radius of 50 becomes 100 local units.
    const float toLocalScale = 1 / ScaleX(Owner().Rect().LocalToWorld());
    auto square = [&](float radius) {
      radius *= toLocalScale;
      return ui::Rect{centre.X - radius, centre.Y - radius, 2 * radius, 2 * radius};
    };
    const ui::Rect hole = square(HoleRadius);
    // When FrameRadius is 0 or smaller than the hole, frame and hole are the same square and the
    // second pass below has no area to fill.
    const ui::Rect frame = square(std::max(FrameRadius, HoleRadius));
    platform::Material plain(platform::shaders::Sprite);
    plain.SetTexture("_MainTex", white);
    auto fill = [&](float x0, float y0, float x1, float y1) {
      // Drops strips without area, which arise where the box reaches the edge of the area around
      // it.
      if (x1 > x0 && y1 > y0) ctx.DrawRect(plain, {x0, y0, x1 - x0, y1 - y0}, DrawTint());
    };
    // The darkening of `within` around `box`.
    auto around = [&](const ui::Rect& within, const ui::Rect& box) {
      // The side strips take the full height and the other two fill the gap between them, so no
      // spot is darkened twice. For an area from 0 to 100 and a box from 40 to 60 on both axes,
      // the sides cover x 0 to 40 and 60 to 100; the rest is x 40 to 60 with y 0 to 40 and 60 to
      // 100.
      const float left = std::max(within.X, box.X);
      const float right = std::min(within.Max().X, box.Max().X);
      fill(within.X, within.Y, left, within.Max().Y);
      fill(right, within.Y, within.Max().X, within.Max().Y);
      fill(left, within.Y, right, std::max(within.Y, box.Y));
      fill(left, std::min(within.Max().Y, box.Max().Y), right, within.Max().Y);
    };
    around(outer, frame);
    around(frame, hole);
    // Until this picture has loaded, the square around the hole simply stays undarkened.
    if (Hole) {
      platform::Material material(platform::shaders::Sprite);
      material.SetTexture("_MainTex", Hole);
      ctx.DrawRect(material, hole, DrawTint());
    }
  }
};

// The local scale that makes a direct child of the canvas appear k times as large as `box`. A box
// at world scale 0.5 on a canvas at 1 gives 16 for k = 32. A canvas scaled to zero gives zero
// instead of a division by zero.
ui::Vec2 GlobalScale(const ui::SceneObject& box, const ui::SceneObject& canvas, float k) {
  const auto b = box.Rect().LocalToWorld();
  const auto c = canvas.Rect().LocalToWorld();
  const float cx = ScaleX(c), cy = ScaleY(c);
  if (!(cx > 0 && cy > 0)) return {0, 0};
  return {ScaleX(b) * k / cx, ScaleY(b) * k / cy};
}

TutorialView::~TutorialView() = default;

// Build comes first because the loop below, the controller and LoadArt use the pointers it sets.
// The button listeners read `controller` when tapped, so they can be attached before it exists.
void TutorialView::Awake() {
  auto* stage = GetStage();
  Build();
  controller = std::make_unique<TutorialController>(
      static_cast<ITutorialView&>(*this),
      TutorialServices{platform.Preferences, platform.Analytics.get(), opener, stage->Scheduler()});
  // Wake-up: only the tools, the picture and the (still transparent) overlay show.
  for (auto* o :
       {handRT, fillSelected, fillTooltip, bombSelected, bombTooltip, cellTooltip, congratulation,
        &bgText1->Owner(), &bgText2->Owner(), &bgText3->Owner(), continueGO}) {
    o->SetActive(false);
  }
  controller->Awake();
  // Started last: the flow writes to the image, the ring and the overlay, which must exist by
  // then.
  art = platform::StartFlow(LoadArt());
}

void TutorialView::Start() {
  Layout();
  overlayImage->Tint.A = 0;
  continueText->TextColor = HideColor;
  // Focus measures its target in world space, so the first one waits until a frame after Layout.
  begin = GetStage()->Scheduler().AfterFrames(1, [this] { controller->Begin(); });
}

void TutorialView::Update(double) {
  if (!(GetStage()->ScreenSize() == laidOutFor)) Layout();
}

// Tweens merely write ringFactor; here the new value reaches the ring, the hole and the hand.
void TutorialView::LateUpdate(double) {
  Follow();
}

// The order of creation is the order of drawing. The overlay comes after the picture and the
// footer, which it darkens, and before the ring, hand, header and tooltips, which stay bright;
// moving a CreateChild call changes what is covered.
void TutorialView::Build() {
  canvasRT = &Owner();
  canvasRT->Rect().Stretch();
  background = &ui::widgets::Panel(*canvasRT, "Background", {0, 0}, ui::Skin::Background, 0, false);
  background->RaycastTarget = false;
  background->Owner().Rect().Stretch();

  bodyRT = &canvasRT->CreateChild("Body");
  imageGroup = &bodyRT->CreateChild("Picture");
  imageGroup->Rect().Place({0.5f, 0.5f}, {0, 0}, {PictureSize, PictureSize});
  // The extra 24 units give a border of 12 on each side. Multiplying before dividing keeps the
  // ratio a float even for whole-number picture sizes.
  auto& frame = ui::widgets::Panel(
      *imageGroup, "Frame", {PictureSize + 24, PictureSize * PictureHeight / PictureWidth + 24},
      ui::Skin::Panel, 28, true);
  frame.RaycastTarget = false;
  const ui::Vec2 pictureBox{PictureSize, PictureSize * PictureHeight / PictureWidth};
  image = &ui::widgets::Panel(*imageGroup, "Image", pictureBox, {0.96f, 0.96f, 0.97f, 1}, 0, false);
  image->RaycastTarget = false;
  ui::SceneObject** cells[] = {&paint1, &paint2, &paint3};
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    auto& cell = image->Owner().CreateChild("Cell" + std::to_string(i + 1) + "Button");
    // Adding 0.5 reaches the middle of the cell, and subtracting 0.5 measures from the middle of
    // the picture. In a picture 40 cells wide, column 19 would give 19.5 / 40 − 0.5 = −0.0125, or
    // −14.25 units. Y grows upwards, so row 0 is the bottom one.
    const ui::Vec2 at{((Cells[i].X + 0.5f) / PictureWidth - 0.5f) * pictureBox.X,
                      ((Cells[i].Y + 0.5f) / PictureHeight - 0.5f) * pictureBox.Y};
    cell.Rect().Place({0.5f, 0.5f}, at, {CellTarget, CellTarget});
    auto& button = cell.AddComponent<ui::Button>();
    button.OnClick.AddListener([this, i] {
      if (i == 0) controller->OnPaint1();
      if (i == 1) controller->OnPaint2();
      if (i == 2) controller->OnPaint3();
    });
    *cells[i] = &cell;
  }
  for (const char* name : {"ConfettiLeft", "ConfettiRight"}) {
    // "Confetti" has eight letters, so index 8 is the L or R that follows; renaming the objects
    // must keep that position.
    const bool leftSide = name[8] == 'L';
    auto& holder = bodyRT->CreateChild(name);
    holder.Rect().Place({leftSide ? 0.0f : 1.0f, 0}, {0, 0}, {10, 10});
    auto& effect = holder.AddComponent<ui::ParticleEffect>();
    // 65 and 115 lie 25 to either side of 90, so the two effects mirror each other.
    effect.Direction = leftSide ? 65 : 115;
    effect.Seed = leftSide ? 5 : 9;
    effect.Bursts = {{0, 50}, {0.6f, 30}};
    particles.push_back(&effect);
  }

  footerBgRT = &ui::widgets::Panel(*canvasRT, "FooterBg", {1280, FooterHeight + 64},
                                   ui::Skin::Panel, 64, true)
                    .Owner();
  footerBgRT->GetComponent<ui::Image>()->RaycastTarget = false;
  footerRT = &canvasRT->CreateChild("Footer");
  BuildFooter();

  overlayRT = &canvasRT->CreateChild("Overlay");
  overlayImage = &overlayRT->AddComponent<Spotlight>();
  overlayImage->Tint = Shade;

  highlighRT = &canvasRT->CreateChild("Ring");
  highlighRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {ToolSize, ToolSize});
  // Transparent at first, since without its picture the panel would show as a plain white square;
  // LoadArt makes it opaque together with the sprite.
  ringImage = &ui::widgets::Panel(*highlighRT, "RingImage", {0, 0}, {1, 1, 1, 0}, 0, false);
  ringImage->RaycastTarget = false;
  // Anchors outside 0 to 1 let the picture grow with the ring's box: a box of 200 units gets a
  // picture of 280.
  ringImage->Owner().Rect().AnchorMin = {-RingOverhang, -RingOverhang};
  ringImage->Owner().Rect().AnchorMax = {1 + RingOverhang, 1 + RingOverhang};
  ringImage->Owner().Rect().SizeDelta = {0, 0};

  handRT = &canvasRT->CreateChild("Hand");
  handRT->Rect().Place({0.5f, 0.5f}, {0, 0}, {180, 180});
  auto& hand =
      AddText(*handRT, "HandIcon", "\xF0\x9F\x91\x86", 150, {1, 1, 1, 1}, {180, 180}, false);
  hand.Face = platform::Font::Emoji;
  hand.Wrap = false;
  // The fingertip, near the glyph's top, rests just below the target's middle.
  hand.Owner().Rect().Place({0.5f, 1}, {14, 0}, {180, 180});

  headerBgRT = &canvasRT->CreateChild("HeaderBg");
  headerBg = &ui::widgets::Panel(*headerBgRT, "HeaderColor", {0, 0}, HideColor, 64, false);
  headerBg->RaycastTarget = false;
  headerBg->Owner().Rect().Stretch();
  headerRT = &canvasRT->CreateChild("Header");
  title = &AddText(*headerRT, "Title", "Let's learn to paint!", 76, ui::Skin::TextColor,
                   {1180, 200}, true);
  title->Owner().Rect().Place({0.5f, 0.5f}, {0, -20}, {1180, 200});
  const char* texts[] = {"Great! A whole area at once!", "Nice! Now try the bomb.",
                         "Boom! A square in one tap!"};
  ui::Text** headerTexts[] = {&bgText1, &bgText2, &bgText3};
  for (std::size_t i = 0; i < 3; ++i) {
    *headerTexts[i] = &AddText(*headerRT, "Step" + std::to_string(i + 1) + "Text", texts[i], 58,
                               {1, 1, 1, 1}, {1180, 200}, true);
    (*headerTexts[i])->Owner().Rect().Place({0.5f, 0.5f}, {0, -20}, {1180, 200});
  }

  footerOverRT = &canvasRT->CreateChild("FooterOver");
  auto tooltip = [&](const char* name, const char* text, float x) {
    auto& panel = ui::widgets::Panel(*footerOverRT, name, {620, 150}, ui::Skin::Accent, 40, true);
    panel.RaycastTarget = false;
    // The lower edge lies at 220 + 300 − 75 = 445 units, just above the 440 high footer.
    panel.Owner().Rect().Place({0.5f, 0.5f}, {x, 300}, {620, 150});
    AddText(panel.Owner(), "Text", text, 48, ui::Skin::AccentText, {580, 140}, true);
    return &panel.Owner();
  };
  fillTooltip = tooltip("FillTooltip", "Tap the bucket to fill", -ToolX);
  bombTooltip = tooltip("BombTooltip", "Tap the bomb: it paints a square", ToolX);
  cellTooltip = tooltip("CellTooltip", "Now tap the cell the hand points at", 0);
  // Above the darkening, so the spotlight never hides what the tools are called.
  toolLabels = &footerOverRT->CreateChild("ToolLabels");
  toolLabels->Rect().Stretch();
  for (const auto& [name, label, x] : {std::tuple{"FillToolButtonLabel", "Fill", -ToolX},
                                       std::tuple{"BombToolButtonLabel", "Bomb", ToolX}}) {
    auto& caption = AddText(*toolLabels, name, label, 46, ui::Skin::MutedText, {300, 70}, true);
    // The tool's plate ends 70 units below the footer's middle and the caption starts at 85, which
    // leaves 15 between them.
    caption.Owner().Rect().Place({0.5f, 0.5f}, {x, -120}, {300, 70});
  }

  congratulation = &canvasRT->CreateChild("Congratulation");
  auto& well =
      AddText(*congratulation, "Title", "You did it!", 110, {1, 1, 1, 1}, {1200, 150}, true);
  well.Owner().Rect().Place({0.5f, 1}, {0, -40}, {1200, 150});
  auto& ready = AddText(*congratulation, "Subtitle", "You're ready to paint your own pictures.", 52,
                        {0.92f, 0.92f, 0.95f, 1}, {1200, 90}, false);
  ready.Owner().Rect().Place({0.5f, 1}, {0, -190}, {1200, 90});

  footerFitHeightRT = &canvasRT->CreateChild("FooterFit");
  auto& next =
      ui::widgets::TextButton(*footerFitHeightRT, "ContinueButton", "Continue", {620, 170});
  next.Owner().Rect().Place({0.5f, 0.5f}, {0, 0}, {620, 170});
  next.OnClick.AddListener([this] { controller->OnContinue(); });
  continueGO = &next.Owner();
  // Relies on TextButton naming its caption child "Label"; another name there would break this
  // lookup.
  continueText = continueGO->Find("Label")->GetComponent<ui::Text>();
}

// One lambda makes both tools. It returns the button for the click listener and stores the
// highlight through `selected`, so that ShowSelected can switch it later.
void TutorialView::BuildFooter() {
  auto tool = [&](const char* name, const char* icon, float x, ui::SceneObject*& selected) {
    auto& plate = ui::widgets::Panel(*footerRT, name, {ToolSize, ToolSize}, ui::Skin::Panel,
                                     ToolSize * 0.5f, true);
    plate.Owner().Rect().Place({0.5f, 0.5f}, {x, 30}, {ToolSize, ToolSize});
    // The selected look: an accent ring around a soft accent disc, as the game's tools.
    auto& on = ui::widgets::Panel(plate.Owner(), "Selected", {0, 0}, ui::Skin::Accent,
                                  ToolSize * 0.5f, false);
    on.RaycastTarget = false;
    on.Owner().Rect().Stretch();
    // An inset of 12 with a radius of 100 − 12 = 88 keeps the disc round and leaves a ring 12
    // units wide.
    auto& inner = ui::widgets::Panel(on.Owner(), "Fill", {0, 0}, ui::Skin::Current.SoftAccent,
                                     ToolSize * 0.5f - 12, false);
    inner.RaycastTarget = false;
    inner.Owner().Rect().Stretch(12);
    auto& glyph = AddText(plate.Owner(), "Icon", icon, ToolSize * 0.48f, {1, 1, 1, 1},
                          {ToolSize, ToolSize}, false);
    glyph.Face = platform::Font::Emoji;
    glyph.Wrap = false;
    selected = &on.Owner();
    return &plate.Owner().AddComponent<ui::Button>();
  };
  auto* fill = tool("FillToolButton", "\xF0\x9F\xAA\xA3", -ToolX, fillSelected);
  fill->OnClick.AddListener([this] { controller->OnFill(); });
  fillRT = &fill->Owner();
  auto* bomb = tool("BombToolButton", "\xF0\x9F\x92\xA3", ToolX, bombSelected);
  bomb->OnClick.AddListener([this] { controller->OnBomb(); });
  bombRT = &bomb->Owner();
}

// Sizes are in design units and scaled: s keeps shapes undistorted, while w stretches the two
// backgrounds over the full width. On a 640 × 1136 screen w and h are both 0.5, so the 1280 wide
// backgrounds cover 640.
void TutorialView::Layout() {
  const ui::Vec2 screen = GetStage()->ScreenSize();
  laidOutFor = screen;
  const float s = ui::FitScale(screen);
  scaleFactor = s;
  const float w = screen.X / DesignSize.X, h = screen.Y / DesignSize.Y;

  // The extra 64 units lie beyond the top edge of the screen and hide the upper rounded corners,
  // leaving the header's 300 in view. The footer background does the same at the bottom.
  headerBgRT->Rect().Place({0.5f, 1}, {0, 64 * s}, {1280, HeaderHeight + 64});
  headerBgRT->Rect().LocalScale = {w, s};
  headerRT->Rect().Place({0.5f, 1}, {0, 0}, {1280, HeaderHeight});
  headerRT->Rect().LocalScale = {s, s};
  congratulation->Rect().Place({0.5f, 1}, {0, 0}, {1280, HeaderHeight});
  congratulation->Rect().LocalScale = {s, s};
  // The body sits between header and footer: its design position, scaled.
  bodyRT->Rect().Place({0.5f, 0.5f}, ui::Vec2{0, (FooterHeight - HeaderHeight) * 0.5f} * s,
                       {1280, DesignSize.Y - HeaderHeight - FooterHeight});
  bodyRT->Rect().LocalScale = {s, s};
  footerBgRT->Rect().Place({0.5f, 0}, {0, -64 * s}, {1280, FooterHeight + 64});
  footerBgRT->Rect().LocalScale = {w, s};
  for (auto* footer : {footerRT, footerOverRT}) {
    footer->Rect().Place({0.5f, 0}, {0, 0}, {1280, FooterHeight});
    footer->Rect().LocalScale = {s, s};
  }
  footerFitHeightRT->Rect().Place({0.5f, 0}, {0, 0}, {1280, FooterHeight});
  footerFitHeightRT->Rect().LocalScale = {h, h};
  // Dividing by s cancels the scale set next, so the overlay covers exactly the screen.
  overlayRT->Rect().Place({0.5f, 0.5f}, {0, 0}, screen / s);
  overlayRT->Rect().LocalScale = {s, s};
  Follow();
}

ui::SceneObject* TutorialView::TargetObject(TutorialTarget target) const {
  switch (target) {
    case TutorialTarget::FillTool:
      return fillRT;
    case TutorialTarget::BombTool:
      return bombRT;
    case TutorialTarget::Cell1:
      return paint1;
    case TutorialTarget::Cell2:
      return paint2;
    case TutorialTarget::Cell3:
      return paint3;
  }
  // Reached just by a value outside the enumerators; callers dereference the result, so it must
  // not be null.
  return fillRT;
}

bool TutorialView::HandShown() const {
  return handRT && handRT->ActiveSelf();
}

// Works everything out afresh from the target's present transform, so a resize or a tween step
// needs no stored positions. Without a ringTarget it changes nothing, which ClearHighlight relies
// on.
void TutorialView::Follow() {
  if (!ringTarget) return;
  const auto* target = TargetObject(*ringTarget);
  auto toCanvas = canvasRT->Rect().WorldToLocal();
  if (!toCanvas) return;
  const ui::Vec2 centre = WorldCentre(*target);
  highlighRT->Rect().SetSize(target->Rect().Size());
  highlighRT->Rect().LocalScale = GlobalScale(*target, *canvasRT, ringFactor);
  highlighRT->Rect().SetLocalPosition(toCanvas->Apply(centre));
  // The hole lies under the ring's band. Its frame is worked out from the target alone,
  // so it stays the same to the last bit through a pulse (a little past the pulse's
  // reach, so the quads inside it never vanish).
  const float holeUnit =
      target->Rect().Size().X * HoleSize * 0.5f * ScaleX(target->Rect().LocalToWorld());
  // For a 200 unit tool at world scale 1, holeUnit is 200 × 1.176 × 0.5 = 117.6. At the peak of a
  // pulse the hole's radius is 141.1, inside a frame of 148.2.
  overlayImage->HoleCentre = centre;
  overlayImage->HoleRadius = holeUnit * ringFactor;
  overlayImage->FrameRadius = pulsing ? holeUnit * PulseScale * 1.05f : 0;
  // A hidden hand is left where it was; ShowHand calls Follow again to bring it up to date.
  if (!handSizeOf || !HandShown()) return;
  const auto* sizeOf = TargetObject(*handSizeOf);
  handRT->Rect().LocalScale = GlobalScale(*sizeOf, *canvasRT, 1);
  // Below and right of the target's middle, pointing up at it, so it hides little.
  const ui::Vec2 size = target->Rect().Size();
  const auto world = target->Rect().LocalToWorld();
  // In world units, because it is added to a world position: a 200 unit target at scale 1 gives 24
  // to the right and 64 down.
  const ui::Vec2 offset{size.X * 0.12f * ScaleX(world), -size.Y * 0.32f * ScaleY(world)};
  handRT->Rect().SetLocalPosition(toCanvas->Apply(centre + offset));
}

// Leaves ringFactor at its last value, from which Pulse can go on.
void TutorialView::StopAnimation() {
  if (sequence) sequence->Kill();
  sequence.reset();
  pulsing = false;
}

// The old animation has to stop first, as its tween would go on writing ringFactor. Shrinking and
// darkening run together after the wait, so a wait of 1.8 seconds brings `ended` after 1.8 + 0.8 =
// 2.6 seconds.
void TutorialView::Focus(TutorialTarget target, double waitSeconds, std::function<void()> ended) {
  StopAnimation();
  ringTarget = target;
  ringFactor = highlighScaleMax;
  Follow();
  auto& tweens = GetStage()->Tweens();
  auto focus = tweens.CreateSequence(highlighRT);
  focus->AppendInterval(static_cast<float>(waitSeconds));
  auto shrink = tweens.Value(
      highlighScaleMax, 1, 0.8f, [this](float f) { ringFactor = f; }, highlighRT);
  shrink->SetEase(ui::Ease::OutQuint);
  focus->Append(shrink);
  auto darken = tweens.Fade(*overlayImage, 0.6f, 0.8f);
  darken->SetEase(ui::Ease::OutQuint);
  focus->Join(darken);
  focus->OnComplete(std::move(ended));
  sequence = focus;
}

void TutorialView::Pulse(TutorialTarget target) {
  StopAnimation();
  // Read before ringTarget changes. A ring already on this target goes on from its present size
  // without a jump; with another target or none it starts at 1.
  const float from = ringTarget == target ? ringFactor : 1;
  ringTarget = target;
  ringFactor = from;
  auto pulse = GetStage()->Tweens().Value(
      from, PulseScale, PulseSeconds, [this](float f) { ringFactor = f; }, highlighRT);
  pulse->SetEase(ui::Ease::InSine);
  // Repeats without end and turns round after each swing, until StopAnimation kills it.
  pulse->SetLoops(-1, ui::LoopType::Yoyo);
  // The tutorial waits on this pulse for as long as the player looks: drawn a few times
  // a swing (small, half, full, half) it still reads as a pulse, and the screen rests.
  pulse->SetFrameInterval(PulseSeconds / PulseFramesPerSwing);
  sequence = pulse;
  // Set after StopAnimation, which clears it, and before Follow, which chooses the fixed frame by
  // it.
  pulsing = true;
  Follow();
}

// Does not stop a running animation, whose tween would overwrite the factor of 1, so the caller
// has to call StopAnimation first.
void TutorialView::MoveRingAndHand(TutorialTarget target) {
  cellTooltip->SetActive(target != TutorialTarget::FillTool && target != TutorialTarget::BombTool);
  ringTarget = target;
  ringFactor = 1;
  handSizeOf = target;
  Follow();
}

void TutorialView::ShowHand(TutorialTarget sizeOf) {
  handSizeOf = sizeOf;
  // Activated before Follow, which skips a hidden hand.
  handRT->SetActive(true);
  Follow();
}

void TutorialView::HideHand() {
  handRT->SetActive(false);
  // This tooltip speaks of the hand, so it goes with it.
  cellTooltip->SetActive(false);
}

void TutorialView::ShowTooltip(TutorialTool tool, bool shown) {
  (tool == TutorialTool::Fill ? fillTooltip : bombTooltip)->SetActive(shown);
}

void TutorialView::ShowSelected(TutorialTool tool, bool shown) {
  (tool == TutorialTool::Fill ? fillSelected : bombSelected)->SetActive(shown);
}

void TutorialView::ShowHeader(int step) {
  // The range check guards the table of three colours; step 2 takes entry 1, and a step outside 1
  // to 3 hides the background.
  headerBg->Tint = step >= 1 && step <= 3 ? TutorialHeaderColors[step - 1] : HideColor;
  bgText1->Owner().SetActive(step == 1);
  bgText2->Owner().SetActive(step == 2);
  bgText3->Owner().SetActive(step == 3);
  // Once completed, clearing the header with step 0 must not bring the opening title back.
  title->Owner().SetActive(step == 0 && !completed);
}

// The number is remembered even if its sprite has not loaded, and LoadArt then shows it on
// arrival. The limit of 3 keeps picture 4 for ShowCompletion.
void TutorialView::ShowPicture(int painted) {
  shownPicture = std::clamp(painted, 0, 3);
  image->Tint = ShowColor;
  if (sprites[static_cast<std::size_t>(shownPicture)]) {
    image->Sprite = sprites[static_cast<std::size_t>(shownPicture)];
  }
}

// The target has to be reset as well; otherwise the next LateUpdate would put the ring back on it.
void TutorialView::ClearHighlight() {
  ringTarget.reset();
  highlighRT->Rect().LocalScale = {highlighScaleMax * scaleFactor, highlighScaleMax * scaleFactor};
  highlighRT->Rect().SetLocalPosition({0, 0});
  overlayRT->SetActive(false);
}

void TutorialView::ShowCompletion() {
  // Also tells LoadArt to show picture 4 when it arrives, should it not be here yet.
  completed = true;
  footerBgRT->SetActive(false);
  footerRT->SetActive(false);
  toolLabels->SetActive(false);
  title->Owner().SetActive(false);
  highlighRT->SetActive(false);
  // The congratulation shows the picture finished, not as the three taps left it.
  if (sprites[4]) image->Sprite = sprites[4];
  background->Tint = Dark;
  congratulation->SetActive(true);
  for (auto* effect : particles) effect->Restart();
  // The player's switch for sound effects ("sfx" of the player state; no service runs yet).
  const bool soundOn = platform.Preferences.GetInt("sfx", 1) > 0;
  // GetInt falls back to 1, so the sound plays when no setting has been saved.
  if (platform.Sound && soundOn) platform.Sound->PlaySound(Sound);
}

void TutorialView::ShowContinue() {
  continueGO->SetActive(true);
  continueText->TextColor = ShowColor;
}

// Reads the files one after another, and the tutorial's steps can go on during each wait. A file
// that cannot be read or decoded is logged and skipped, so the others still load.
platform::Task<void> TutorialView::LoadArt() {
  if (!platform.Web || !platform.Graphics) co_return;
  // The position decides the destination: the five pictures go to `sprites`, the next file to the
  // ring and the last to the overlay's hole. Adding a picture means growing `sprites` too.
  const char* names[] = {"picture0", "picture1", "picture2", "picture3",
                         "picture4", "ring",     "spotlight"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const std::string file = std::string("tutorial/") + names[i] + ".png";
    auto answer = co_await platform.Web->Get(platform.PackagedUrl + file);
    if (!answer) {
      platform::LogWarning("tutorial: ", file, " cannot be read: ", answer.error().Message);
      continue;
    }
    auto texture = platform.Graphics->DecodeImage(answer->Body);
    if (!texture) {
      platform::LogWarning("tutorial: ", file, " cannot be decoded: ", texture.error().Message);
      continue;
    }
    if (i < sprites.size()) {
      sprites[i] = *texture;
      // Worked out after the wait, since the step may have changed meanwhile. If picture2 arrives
      // while picture 1 is shown, it is just stored for ShowPicture.
      const int shown = completed ? 4 : shownPicture;
      if (static_cast<int>(i) == shown) image->Sprite = sprites[i];
    } else if (i == sprites.size()) {
      ringImage->Sprite = *texture;
      ringImage->Tint = {1, 1, 1, 1};
    } else {
      overlayImage->Hole = *texture;
    }
  }
}

}  // namespace tinfold::popups
