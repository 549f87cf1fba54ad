/*
 * Composes one running game: a HUD, a picture view and the controller, joined by callbacks. The
 * registered builder puts a GameScene on a new object; its Awake makes the parts, and Wire
 * connects them if the controller's own Awake succeeds. Input then flows from the HUD's actions
 * and the picture view into the controller, while the picture view reads colours and labels back
 * through functions that ask the controller when called. Callbacks that capture the controller
 * hold a plain reference, good until OnDestroy releases it.
 */
#include "game/view/game_scene.hpp"

#include <random>

#include "ui/scene.hpp"
#include "ui/stage.hpp"

namespace tinfold::game::view {

GameScene::~GameScene() = default;

void GameScene::Awake() {
  ui::Stage* stage = GetStage();
  ui::Scene* scene = GetScene();
  // Nothing is made then; awake stays false and the controller null, which Start, Update and
  // ShowHint check for.
  if (!stage || !scene) return;
  random =
      std::make_unique<SeededRandom>(platform.Seed != 0 ? platform.Seed : std::random_device{}());

  ui::SceneObject& hudObject = scene->Root().CreateChild("GameView");
  hud = &hudObject.AddComponent<view::GameView>();
  hud->Build();
  // Build has to come first, as it creates the body that carries the paint view.
  paintView = &hud->Body().AddComponent<PaintView>(stage->Scheduler(), platform.Tasks);
  hud->paintView = paintView;

  controller = std::make_unique<GameController>(
      GamePlatform{platform.Files, platform.Tasks, stage->Scheduler(), platform.Clock,
                   platform.Analytics, *random, platform.NetworkAvailable, &platform.Settings,
                   platform.Rescue},
      opener, GameViews{*hud, paintView->State(), &paintView->Overlays()}, services,
      std::move(parameters));
  // Without its arguments or services the controller has started "Loading".
  awake = controller->Awake();
  // Left unwired, the HUD's actions stay empty and its buttons do nothing.
  if (awake) Wire();
  // Quitting, closing the window, SIGTERM and SIGINT save the open picture.
  if (awake && platform.Window) {
    quitSubscription = platform.Window->OnQuit([this] { controller->OnApplicationQuit(); });
  }
}

void GameScene::Wire() {
  GameController& c = *controller;
  if (c.DisplayService) {
    hud->OffsetY = c.DisplayService->OffsetY;
  }
  GameViewActions& a = hud->Actions;
  a.Back = [&c] { c.OnBack(); };
  a.Info = [&c] { c.OnInfoClick(); };
  a.Help = [&c] { c.OpenHelp(); };
  a.GiftHelp = [&c] { c.OnGiftHelpClick(); };
  a.CancelGift = [&c] { c.CancelGift(); };
  a.Like = [&c](bool isOn) { c.LikeValueChange(isOn); };
  a.Bucket = [&c](bool isOn) { c.BucketValueChange(isOn); };
  a.Bomb = [&c](bool isOn) { c.BombValueChange(isOn); };
  a.Gift = [&c](int giftId) { c.OnGift(giftId); };
  a.SelectColor = [&c, analytics = &platform.Analytics](int colorIx) {
    analytics->LogEvent("ingame", "select_color", 1);
    c.Painter().Search(colorIx);
  };
  // The tools start as the toggles show them.
  c.Painter().Bucket = hud->BucketToggle().IsOn();
  c.Painter().Bomb = hud->BombToggle().IsOn();

  a.Hint = [this] { ShowHint(); };
  a.Undo = [&c] { c.Undo(); };
  a.ZoomIn = [this] { paintView->ZoomBy(ZoomButtonStep); };
  a.ZoomOut = [this] { paintView->ZoomBy(1 / ZoomButtonStep); };
  paintView->OnPaint = [&c](platform::Vec2 position) { c.Painter().Paint(position); };
  paintView->OnBrush = [&c](std::span<const picture::Int2> cells, bool strokeStart) {
    c.Painter().BrushPaint(cells, strokeStart);
  };
  paintView->SetMouseDragPaints(platform.Settings.MouseDragPaints);
  // The keys get copies of the actions above, so those must be assigned by now. The tool keys
  // switch the toggles instead of the painter, which keeps the buttons' look and the tool the
  // same.
  auto& keys = paintView->KeyActions();
  keys.SelectColor = a.SelectColor;  // as the colour's button, analytics included
  keys.Hint = a.Hint;
  keys.ToggleBomb = [this] { hud->BombToggle().SetIsOn(!hud->BombToggle().IsOn()); };
  keys.ToggleBucket = [this] { hud->BucketToggle().SetIsOn(!hud->BucketToggle().IsOn()); };
  keys.Undo = a.Undo;
  // Outside play the choice is empty. Otherwise a marked colour wins over the view model's, and
  // the list is passed as a pointer into the controller, not as a copy.
  paintView->Colors = [this, &c]() -> ColorChoice {
    if (c.CurrentState() != GameController::State::Playing || !c.PaintData) return {};
    const int shown = paintView->MarkedColor();
    return {static_cast<int>(c.PaintData->Palette.size()), &c.GameViewModel.ColorIxs,
            shown >= 0 ? shown : c.GameViewModel.ColorIx};
  };
  // A count of 0, which the HUD also sends for an index outside the palette, takes the mark away.
  hud->OnColorShown = [this](int colorIx, int colorCount) {
    paintView->SetMarkedColor(colorCount > 0 ? colorIx : -1);
  };
  paintView->Labels = [&c] { return c.Painter().LabelSnapshot(); };
  paintView->OnModeChanged = [this](bool paintMode) { hud->ShowMode(paintMode); };
  // Runs at the HUD's first GameActive, when the body and footer are already active. Without a
  // player service the colour aid counts as off.
  hud->OnGameActive = [this] {
    if (!controller->PaintData) return;
    const bool colorAid = controller->PlayerService && controller->PlayerService->ColorAid;
    hud->SetPalette(controller->PaintData->Palette, colorAid);
    paintView->SetColorAid(colorAid);
    paintView->StartPicture(*controller->PaintData);
  };
}

void GameScene::ShowHint() {
  if (!controller || controller->CurrentState() != GameController::State::Playing) return;
  paintView->ShowHint();
}

void GameScene::Start() {
  if (awake) controller->Start();
}

void GameScene::Update(double) {
  // The record could not be read: say so where the picture would be; back still works.
  if (!errorShown && controller && controller->LoadError()) {
    // ShowMessage adds a new text at each call, so the flag limits this to one.
    errorShown = true;
    hud->ShowMessage(LoadFailedText);
  }
}

// The quit callback goes through the controller pointer, so its subscription ends before the
// pointer is cleared.
void GameScene::OnDestroy() {
  // The controller goes first: its timers and continuations end before the views.
  quitSubscription.Cancel();
  controller.reset();
}

void RegisterGameScene(popups::StageOpener& opener, const content::ServiceHub& services,
                       GameScenePlatform platform) {
  // The services are fetched each time a scene is built, not at registration, so they may be made
  // in between.
  opener.Register<screens::GameParameters>(
      [platform, &services, &opener](ui::Scene& scene,
                                     std::optional<screens::GameParameters> parameters) {
        scene.Root()
            .CreateChild("GameController")
            .AddComponent<GameScene>(platform, std::move(parameters), services.Get(), opener);
      });
}

}  // namespace tinfold::game::view
