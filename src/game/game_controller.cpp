/*
 * Carries one picture from opening to play and keeps its counts, gifts, likes and saves in step
 * with the painting. Awake builds the chest and the paint controller, Start launches the Load
 * coroutine, and LoadDone hands over to StartGame, which sets the state to Playing. Painting is
 * reported back through the PaintListener methods: UpdatePaintInfo recounts, publishes the marks
 * for rescue and restarts the idle save. The marks in PaintData->Process are the shared ground of
 * counting, rescue and history, so methods that need them return early until Load has filled them.
 */
#include "game/game_controller.hpp"

#include <algorithm>
#include <cstdlib>

#include "game/gift_rules.hpp"
#include "game/hud_format.hpp"
#include "picture/binary_reader.hpp"
#include "picture/file_limits.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"
#include "records/catalogue_container.hpp"
#include "records/constants.hpp"
#include "screens/screen_names.hpp"

namespace tinfold::game {

GameController::GameController(GamePlatform gamePlatform, screens::ScreenOpener& screenOpener,
                               GameViews gameViews, const content::Services* services,
                               std::optional<screens::GameParameters> gameParameters)
    : platform(std::move(gamePlatform)),
      opener(screenOpener),
      views(gameViews),
      parameters(std::move(gameParameters)),
      progressStore(platform.Files) {
  // The four service pointers are set together or not at all, so Awake tests only GameService for
  // all of them.
  if (parameters && services) {
    GameService = &services->Game;
    PlayerService = &services->Player;
    DisplayService = &services->Display;
    RemoteDataService = &services->Remote;
  }
}

GameController::~GameController() {
  WithdrawRescue();
}

void GameController::PublishRescue() {
  if (!platform.Rescue || !PaintData || !PaintData->Process) return;
  auto path = picture::ProgressFile::PathFor(PictureName);
  if (!path) return;
  // A copy of the marks: the maker runs on the watchdog's thread.
  platform.Rescue->Publish(RescueOwner, [path = *path, marks = *PaintData->Process] {
    // Everything the maker needs is captured by value, so it does not touch the controller. Marks
    // that cannot be encoded give an empty list.
    std::vector<platform::RescueFiles::File> files;
    if (auto bytes = picture::ProgressFile::Encode(marks)) files.push_back({path, *bytes});
    return files;
  });
}

void GameController::WithdrawRescue() {
  if (platform.Rescue) platform.Rescue->Withdraw(RescueOwner);
}

bool GameController::Awake() {
  if (!parameters || !GameService) {
    // Leaving here keeps paintController null, which is what makes a later Start do nothing.
    opener.LoadScene(screens::ScreenNames::LoadingScene);
    return false;
  }
  PictureName = parameters->PictureName;
  chest = std::make_unique<Chest>(platform.Random, views.Chest, platform.NetworkAvailable);
  if (views.Chest) views.Chest->SetVisible(false);
  paintController =
      std::make_unique<PaintController>(GameViewModel, *this, views.Paint, *chest,
                                        RemoteDataService->RemoteConfig, platform.Analytics);
  if (platform.Settings) paintController->BombReach = platform.Settings->BombReach;
  return true;
}

void GameController::Start() {
  if (!paintController) return;
  // Reset in place: this is the same object that Awake handed to the paint controller.
  GameViewModel = picture::GameViewModel{};
  state = State::Loading;
  loading = platform::StartFlow(Load());
  saveTimer = platform.Scheduler.Every(SaveInterval, [this] { SaveAsync(); });
}

// The record comes first because the progress file is read against its cell count, and the paint
// controller starts last because it needs both the record and the marks. An import has no
// catalogue entry, so its level stays -1. The state remains Loading until LoadDone runs one frame
// later.
platform::Task<void> GameController::Load() {
  Result<picture::PaintData> record = Fail("not read");
  int level = -1;
  if (content::Constants::IsImportName(PictureName)) {
    record = co_await ReadImportRecord();
  } else if (auto index = GameService->Data.Pictures.IndexOf(PictureName)) {
    level = GameService->Data.Pictures.At(*index).second.Level;
    record = co_await ReadCatalogueRecord(*index);
  } else {
    record = Fail("'" + PictureName + "' is not in the catalogue");
  }
  if (!record) {
    LoadFailed(record.error().Message);
    co_return;
  }
  PaintData = std::move(*record);
  const auto cells = static_cast<std::size_t>(PaintData->CellCount());
  PaintData->Process = co_await progressStore.Load(PictureName, cells);
  GameViewModel.Level = level;
  // The body's components take the picture as they start.
  paintController->Start(*PaintData, &progressStore.StartHistory(*PaintData));
  views.Hud.GameActive();
  co_await platform.Scheduler.NextFrame();
  LoadDone();
}

// The picture's position in the catalogue is also its record number in the container, so the two
// must keep the same order. A failed read is not tested here: Decode passes the error on.
platform::Task<Result<picture::PaintData>> GameController::ReadCatalogueRecord(std::size_t index) {
  auto container = co_await content::CatalogueContainer::OpenAsync(
      platform.Files, content::GameService::ContainerFile);
  if (!container) co_return std::unexpected(container.error());
  auto bytes = co_await container->ReadRecordBytesAsync(index);
  auto data = co_await Decode(std::move(bytes));
  co_return data;
}

platform::Task<Result<picture::PaintData>> GameController::ReadImportRecord() {
  // The name becomes part of a file path, so one that ProgressFile has no path for is refused
  // before anything is read.
  if (!picture::ProgressFile::PathFor(PictureName)) {
    co_return Fail("'" + PictureName + "' is not a picture name");
  }
  auto bytes = co_await platform.Files.ReadAll("import/" + PictureName + ".bytes",
                                               picture::MaxRecordFileBytes);
  auto data = co_await Decode(std::move(bytes));
  co_return data;
}

// The bytes are taken by value so that they stay in this coroutine's frame, under the reader,
// across the await.
platform::Task<Result<picture::PaintData>> GameController::Decode(Result<platform::Bytes> bytes) {
  if (!bytes) co_return std::unexpected(bytes.error());
  // The reader takes the header at once and copies the block for the worker.
  picture::BinaryReader reader(*bytes);
  auto data = co_await picture::PaintData::FromBinaryReaderAsync(reader, platform.Tasks);
  co_return data;
}

void GameController::LoadFailed(const std::string& message) {
  // The scene stays in its loading state; the view may show the message.
  loadError = message;
  platform::LogWarning("game: cannot open '", PictureName, "': ", message);
}

void GameController::LoadDone() {
  StartGame();
  if (!PlayerService->TutorialDisplayed) {
    PlayerService->TutorialDisplay();
    OpenHelp();
  }
  const bool isOn = RemoteDataService->DatabaseTmp.IsLiked(PictureName);
  views.Hud.ShowLikeToggle(isOn);
  // Called to show the like count; it also writes the state just read back to DatabaseTmp
  // unchanged.
  LikeValueChange(isOn);
}

void GameController::StartGame() {
  state = State::Playing;
  GameViewModel.PixelTotal = PaintData->Width * PaintData->Height;
  if (const auto* save = GameService->Save.Pictures.Find(PictureName)) {
    GameViewModel.Time = save->Time;
  }
  views.Hud.ShowInfo(GameViewModel.Gifts, GameViewModel.Level, GameViewModel.Time);
  // Recount rather than UpdatePaintInfo, so opening a picture neither publishes a rescue copy nor
  // starts the idle save.
  Recount();
  // The count at this point comes from the marks Load read, so above 0 means the progress file
  // already holds painted cells.
  marksSaved = GameViewModel.PaintedCount > 0;
  UpdateGiftInfo();
  giftInitTimer = platform.Scheduler.After(GiftInitDelay, [this] {
    views.Hud.InitGifts(GameViewModel.Gifts);
    paintController->StartGame();
  });
  timeTimer = platform.Scheduler.Every(1.0, [this] {
    ++GameViewModel.Time;
    views.Hud.UpdateTimeInfo(GameViewModel.Time);
  });
}

void GameController::UpdatePaintInfo() {
  // Every painting action ends here: the save follows the last of a burst.
  if (Recount() && state == State::Playing) {
    PublishRescue();
    // Each action replaces the timer, so the delay counts from the latest one: painting at 0, 1
    // and 2 seconds asks for a save at 5.
    idleSaveTimer = platform.Scheduler.After(IdleSaveDelay, [this] { RequestSave(); });
  }
}

// Also false when no marks are loaded yet, so callers must not take false to mean a win.
bool GameController::Recount() {
  if (!PaintData || !PaintData->Process) return false;
  const std::int32_t oldCount = GameViewModel.PaintedCount;
  if (GameViewModel.UpdatePaintState(*PaintData)) {
    WinGame();
    return false;
  }
  // A count of 0 before the update means the picture was just opened or had no painted cell, and
  // no change is animated; otherwise resumed cells would show as newly painted. The number shown
  // is the change in cells left: 12 painted gives "-12", and Painted at -5 gives "+5".
  if (oldCount >= 1) {
    // An undo gives cells back: "+n".
    const std::int32_t painted = GameViewModel.Painted;
    views.Hud.PaintedAnimation((painted < 0 ? "+" : "-") + HudFormat::Grouped(std::abs(painted)));
  }
  views.Hud.UpdatePaintInfo(GameViewModel.PaintedCount, GameViewModel.PixelTotal);
  views.Hud.HideNumbers(GameViewModel.DoneColorIxs(static_cast<int>(PaintData->Palette.size())));
  return true;
}

void GameController::UpdateColorInfo() {
  UpdateColorInfo(GameViewModel.ColorIx);
}

void GameController::UpdateColorInfo(int colorIx) {
  if (!PaintData || !PaintData->Process) return;
  views.Hud.UpdateColorInfo(colorIx, picture::GameViewModel::RemainingCells(*PaintData, colorIx));
}

void GameController::UpdateGiftInfo() {
  // The amounts are derived from the player's stored counts and the remote configuration, so this
  // must run again after a stored count goes up.
  GameViewModel.Gifts = GiftAmounts(PlayerService->Gifts, RemoteDataService->RemoteConfig);
}

void GameController::OnOpenChest(int giftId) {
  // This also drops Chest::NoGift, which is -1.
  if (giftId < 0 || giftId > 3) return;
  ++PlayerService->Gifts[static_cast<std::size_t>(giftId)];
  UpdateGiftInfo();
  views.Hud.UpdateGifts(GameViewModel.Gifts);
  views.Hud.ShowGiftCollecting(giftId);
}

void GameController::OnUndoable(bool bomb) {
  if (state != State::Playing) return;
  views.Hud.ShowUndo(bomb);
  if (bomb) {
    undoTimer = platform.Scheduler.After(UndoButtonSeconds, [this] { views.Hud.ShowUndo(false); });
  } else {
    // The button is already hidden, so the timer of an earlier bomb has nothing left to do.
    undoTimer.Cancel();
  }
}

void GameController::Undo() {
  if (state != State::Playing || !paintController) return;
  undoTimer.Cancel();
  views.Hud.ShowUndo(false);
  if (!paintController->Undo()) return;
  // Relies on PaintedCount being up to date once the paint controller's Undo returns. Without
  // marksSaved no file holds cells to take back, and nothing needs overwriting.
  if (GameViewModel.PaintedCount == 0 && marksSaved) saveUnpainted = true;
}

void GameController::OnGift(int giftId) {
  // The buttons are enabled only for gifts with an amount; a second gift waits
  // until the first is used or cancelled.
  if (giftId < 0 || giftId > 3 || !PaintData || GameViewModel.CurrentGift >= 0) return;
  if (GameViewModel.Gifts[static_cast<std::size_t>(giftId)] <= 0) return;
  GameViewModel.CurrentGift = giftId;
  ++PlayerService->GiftUsedCount;
  // Gifts 0 to 2 only show their hint here and stay current until OnGiftDone or CancelGift; gift 3
  // fills a whole colour at once.
  if (giftId < 3) {
    const auto amount = GameViewModel.Gifts[static_cast<std::size_t>(giftId)];
    views.Hud.ShowGift123Info(true,
                              Gift123Text(GiftCells(amount, RemoteDataService->RemoteConfig)));
    return;
  }
  const auto& open = GameViewModel.ColorIxs;
  if (open.empty()) {
    // Released because nothing is left to fill; a gift left current would make the check at the
    // top refuse every later one.
    GameViewModel.CurrentGift = -1;
    return;
  }
  auto it = open.begin();
  // Range must leave out its upper bound: advancing by open.size() would reach end().
  std::advance(it, platform.Random.Range(0, static_cast<int>(open.size())));
  // Copied out before the fill, since the recount that follows painting can change the set the
  // iterator points into. Painted is read after the fill, so the text gives the cells it covered.
  const int colorIx = *it;
  paintController->ColorFill(colorIx);
  platform.Analytics.LogEvent("gifts", "gift_4", 1);
  views.Hud.ShowGift4Info(Gift4Text(GameViewModel.Painted, colorIx),
                          PaintData->Palette[static_cast<std::size_t>(colorIx)]);
}

void GameController::OnGiftDone() {
  const int gift = GameViewModel.CurrentGift;
  if (gift < 0) return;
  // Using a gift spends the whole stored count, not one of it: 3 collected gifts of a kind become
  // 0.
  PlayerService->Gifts[static_cast<std::size_t>(gift)] = 0;
  GameViewModel.Gifts[static_cast<std::size_t>(gift)] = 0;
  GameViewModel.CurrentGift = -1;
  views.Hud.ShowGift123Info(false, {});
  views.Hud.UpdateGifts(GameViewModel.Gifts);
}

void GameController::CancelGift() {
  GameViewModel.CurrentGift = -1;
  views.Hud.ShowGift123Info(false, {});
}

void GameController::OnInfoClick() {
  if (opener.Pending()) return;
  opener.Open(screens::InformationParameters{PictureName, [] {}});
}

void GameController::OnGiftHelpClick() {
  if (opener.Pending()) return;
  platform.Analytics.LogEvent("ingame", "gift_box", 1);
  opener.Open(screens::GiftHelpParameters{[] {}});
}

void GameController::OpenHelp() {
  opener.ShowPopup(screens::ScreenNames::GameHelpPopup);
}

void GameController::OnBack() {
  BackAsync();
}

void GameController::OnWinClick() {
  WinGame();
}

void GameController::LikeValueChange(bool isOn) {
  const auto* social = RemoteDataService->SocialData.PictureSocial.Find(PictureName);
  const std::int32_t shared = social ? social->like : 0;
  // The player's own like is added to the shared count: 41 shared shows 42 when on and 41 when
  // off. A picture without a social record counts as 0 shared.
  views.Hud.ShowLikeCount((isOn ? 1 : 0) + shared);
  if (isOn) {
    RemoteDataService->DatabaseTmp.Like(PictureName);
  } else {
    RemoteDataService->DatabaseTmp.Unlike(PictureName);
  }
}

void GameController::BucketValueChange(bool isOn) {
  if (paintController) paintController->Bucket = isOn;
  if (isOn) platform.Analytics.LogEvent("ingame", "color_splash", 1);
}

void GameController::BombValueChange(bool isOn) {
  if (paintController) paintController->Bomb = isOn;
  if (isOn) platform.Analytics.LogEvent("ingame", "magic_wand", 1);
}

}  // namespace tinfold::game
