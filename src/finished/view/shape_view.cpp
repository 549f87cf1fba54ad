/*
 * Runs the screen that redraws a finished picture through a chosen shape and with changed colours.
 * Awake makes the textures, the replay controller, the widgets and the shape controller in that
 * order, and Start sets the shape controller going. Clicks go to the controllers, which answer
 * through the private view interfaces. Those calls change one shared material, which is then
 * handed to the picture again. Without graphics or a material the buttons still work and only the
 * drawing is skipped.
 */
#include "finished/view/shape_view.hpp"
#include "finished/view/picture_area.hpp"
#include "finished/view/screen_chrome.hpp"
#include "platform/log.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/button.hpp"
#include "ui/skin.hpp"
#include "ui/stage.hpp"
#include "ui/widgets.hpp"

namespace tinfold::finished {

namespace {

constexpr float NumberSize = 130;
constexpr float NumberGap = 16;

ui::Color ToUi(const picture::PaletteColor& c) {
  return ui::Color{c.R, c.G, c.B, c.A};
}

}  // namespace

ShapeView::~ShapeView() = default;

void ShapeView::Awake() {
  auto params = chrome::OpenScreen(handed, context);
  // The opener is already loading another scene here. The controller stays null, which Start
  // checks for.
  if (!params) return;
  if (platform.Graphics) {
    auto made = CreateShapeTextures(*platform.Graphics);
    if (made) {
      textures = *made;
    } else {
      // Only logged: the textures stay null, and the screen opens without shape icons.
      platform::LogWarning("shape: no shape textures: ", made.error().Message);
    }
  }
  // Made before Build, which binds the replay bar to *replay. The shape controller can wait until
  // after Build, since the listeners only read it when clicked.
  replay =
      std::make_unique<ReplayController>(context->Services(), static_cast<IReplayView&>(*this));
  pictureName = params->PictureName;
  Build();
  controller = std::make_unique<ShapeController>(context->Services(), params->PictureName,
                                                 static_cast<IShapeView&>(*this));
  // The picture area stays hidden until the controller calls BodyActive.
  body->SetActive(false);
}

void ShapeView::Build() {
  auto& root = Owner();
  const auto layout = chrome::BeginScreen(root, *GetStage(), context->Display().OffsetY);
  const auto [screen, s, o] = layout;

  chrome::HeaderBackground(root, s, o);
  chrome::BackHeader(root, s, o, [this] { controller->OnBackClick(); });
  auto& right = chrome::HeaderPart(root, "HeaderRight", false, 600, s, o);
  chrome::ButtonAt(right, "ResetButton", "Reset", 0, 30, 260).OnClick.AddListener([this] {
    controller->OnResetClick();
  });
  chrome::ButtonAt(right, "ShareButton", "Share", 300, 30, 260).OnClick.AddListener([this] {
    controller->OnShareClick();
  });

  // The body leaves 400 + 150 = 550 units free at the bottom for the footer and the replay bar
  // above it.
  body = &chrome::PictureBody(root, layout, FooterHeight + ReplayBar::Height);
  area = &PictureArea::Build(*body);
  replayBar = ReplayBar::Build(root, screen.X, s, FooterHeight, *replay, false);

  auto& footer =
      ui::widgets::Panel(root, "Footer", {screen.X / s, FooterHeight}, ui::Skin::Panel, 0, true)
          .Owner();
  footer.Rect().Place({0.5f, 0}, {0, 0}, {screen.X / s, FooterHeight});
  footer.Rect().LocalScale = {s, s};

  // The shape buttons, one per mask, in the order of the masks.
  auto& shapesRT = footer.CreateChild("Shapes");
  // The row is six slots of 180 units, each with a button 160 wide and 10 to either side; button 3
  // is placed at 3 * 180 + 10 = 550. More shapes than six would need a wider row.
  shapesRT.Rect().Place({0.5f, 1}, {0, -20}, {6 * 180, 160});
  for (std::size_t i = 0; i < AllShapes.size(); ++i) {
    auto& button = ui::widgets::TextButton(shapesRT, "ShapeButton" + std::to_string(i), "",
                                           {160, 160}, ui::Skin::Panel);
    button.Owner().Rect().Place({0, 0.5f}, {static_cast<float>(i) * 180 + 10, 0}, {160, 160});
    auto& icon = button.Owner().CreateChild("Icon");
    icon.Rect().Stretch(24);
    auto& image = icon.AddComponent<ui::Image>();
    image.Sprite = textures[i];
    image.Tint = ui::Skin::Accent;
    image.RaycastTarget = false;
    button.OnClick.AddListener([this, i] { controller->OnShapeClick(i); });
    // The button's own background is kept here, not the icon, because ShowChosenShape marks the
    // choice by tinting it.
    shapeButtons[i] = button.Owner().GetComponent<ui::Image>();
  }
  ShowChosenShape(0);

  auto& numbers = ui::widgets::ScrollView(footer, "Numbers", {1240, 170}, false);
  numbers.Owner().Rect().Place({0.5f, 0}, {0, 30}, {1240, 170});
  numbersRT = numbers.Content;
  notice = &Notice::Build(root, s, FooterHeight + ReplayBar::Height);
}

void ShapeView::Start() {
  if (controller) controller->Start();
}

void ShapeView::BodyActive() {
  body->SetActive(true);
}

void ShapeView::Show(const ViewData& view, const ShapeColors& colors) {
  if (platform.Graphics) {
    auto made = PictureMaterial::Create(*platform.Graphics, view, platform::shaders::PictureShape);
    if (made) {
      material = std::move(*made);
      // The material starts with the square, the look of every other screen.
      material->ApplyShape(textures[0]);
    } else {
      platform::LogWarning("shape: the picture cannot be drawn: ", made.error().Message);
    }
  }
  if (material) {
    area->SetPicture(view, material->Index, material->Material);
  } else {
    // The area still gets the picture's size and a plain material, so it can be laid out without a
    // texture.
    area->SetPicture(view, nullptr, platform::Material(platform::shaders::PictureShape));
  }
  // Comes after the material is made, since ShowReplayReady and ShowReplayStep draw through it.
  replay->Start(pictureName, view);

  // Each colour takes 130 + 16 units, plus one gap at the end: 10 colours give 10 * 146 + 16 =
  // 1476, more than the 1240 in view, so the row scrolls.
  const float width = static_cast<float>(colors.Count()) * (NumberSize + NumberGap) + NumberGap;
  auto& content = numbersRT->Rect();
  content.AnchorMin = content.AnchorMax = content.Pivot = {0, 0.5f};
  content.SizeDelta = {width, NumberSize};
  for (std::size_t i = 0; i < colors.Count(); ++i) {
    auto& button = ui::widgets::TextButton(*numbersRT, "NumberButton" + std::to_string(i + 1), "",
                                           {NumberSize, NumberSize});
    button.Owner().Rect().Place({0, 0.5f},
                                {NumberGap + static_cast<float>(i) * (NumberSize + NumberGap), 0},
                                {NumberSize, NumberSize});
    // Names and labels aside, the controller counts colours from 0, so NumberButton1 reports index
    // 0.
    button.OnClick.AddListener([this, i] { controller->OnNumberClick(i); });
    NumberButton entry;
    entry.Background = button.Owner().GetComponent<ui::Image>();
    entry.Label = &ui::widgets::Label(button.Owner(), "Text", NumberLabel::Text(i), 48);
    entry.Label->Owner().Rect().Stretch();
    entry.Label->Bold = true;
    numberButtons.push_back(entry);
    // Must follow push_back, because UpdateNumber ignores an index that is not yet in
    // numberButtons.
    UpdateNumber(i, colors.Current(i));
  }
}

void ShapeView::ShowChosenShape(std::size_t chosen) {
  for (std::size_t i = 0; i < shapeButtons.size(); ++i) {
    if (shapeButtons[i])
      shapeButtons[i]->Tint = i == chosen ? ui::Skin::Current.SoftAccent : ui::Skin::Panel;
  }
}

void ShapeView::ApplyShape(ShapeKind shape) {
  for (std::size_t i = 0; i < AllShapes.size(); ++i) {
    if (AllShapes[i] != shape) continue;
    // The button is marked even when there is no material, so the choice stays visible.
    ShowChosenShape(i);
    if (material) material->ApplyShape(textures[i]);
  }
  if (!material) return;
  // The picture draws with its own copy of the material, so a change reaches it only when the
  // material is assigned again.
  area->Picture().Material = material->Material;
}

void ShapeView::ApplyPalette(const ShapeColors::PaletteImage& texels) {
  if (!material) return;
  if (auto applied = material->ApplyPalette(texels); !applied) {
    platform::LogWarning("shape: palette not applied: ", applied.error().Message);
  }
  area->Picture().Material = material->Material;
}

void ShapeView::UpdateNumber(std::size_t ix, const picture::PaletteColor& color) {
  if (ix >= numberButtons.size()) return;
  auto& button = numberButtons[ix];
  if (button.Background) button.Background->Tint = ToUi(color);
  // The label's colour is worked out from the new background, so it has to change along with it.
  button.Label->TextColor = ToUi(NumberLabel::For(color));
}

void ShapeView::ShowReplayReady(const ReplayOrder& order) {
  replayBar.ShowReady(material ? &*material : nullptr, platform.Graphics, area->Picture(), order);
}

void ShapeView::ShowReplayStep(std::uint32_t step, float position) {
  replayBar.ShowStep(material ? &*material : nullptr, area->Picture(), step, position);
}

void ShapeView::ShowReplayPlaying(bool playing) {
  replayBar.ShowPlaying(playing);
}

void ShapeView::ShowShareResult(const ShareOutcome& outcome) {
  // The services bundle is a temporary, but its Sharer refers to the one in the context, so the
  // notice's button can still use it later.
  ShowShareNotice(*notice, context->Services().Sharer, outcome);
}

}  // namespace tinfold::finished
