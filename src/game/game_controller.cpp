#include "game/game_controller.hpp"

#include <algorithm>

#include "content/abbreviate_number.hpp"
#include "content/catalogue_container.hpp"
#include "content/constants.hpp"
#include "game/gift_rules.hpp"
#include "picture/binary_reader.hpp"
#include "picture/progress_file.hpp"
#include "platform/log.hpp"

namespace tinfold::game {

GameController::GameController(GamePlatform gamePlatform, screens::ScreenOpener& screenOpener,
                               GameViews gameViews)
    : platform(std::move(gamePlatform)),
      opener(screenOpener),
      views(gameViews),
      progressStore(platform.Files) {}

GameController::~GameController() {
  *alive = false;
}

bool GameController::Awake(const std::optional<screens::GameParameters>& parameters,
                           content::GameServiceContainer* services) {
  if (parameters && services) {
    GameService = services->GetService<content::GameService>();
    PlayerService = services->GetService<content::PlayerService>();
    DisplayService = services->GetService<content::DisplayService>();
    RemoteDataService = services->GetService<content::RemoteDataService>();
  }
  if (!parameters || !GameService || !PlayerService || !DisplayService || !RemoteDataService) {
    opener.LoadScene(content::Constants::LoadingScene);
    return false;
  }
  PictureName = parameters->PictureName;
  chest = std::make_unique<Chest>(platform.Random, views.Chest, platform.NetworkAvailable);
  if (views.Chest) views.Chest->SetVisible(false);
  paintController =
      std::make_unique<PaintController>(GameViewModel, *this, views.Paint, *chest,
                                        RemoteDataService->RemoteConfig, platform.Analytics);
  return true;
}

void GameController::Start() {
  if (!paintController) return;
  GameViewModel = picture::GameViewModel{};
  state = State::Loading;
  if (content::Constants::IsImportName(PictureName)) {
    LoadImported();
  } else {
    LoadCatalogue();
  }
  saveTimer = platform.Scheduler.Every(SaveInterval, [this] { SaveAsync(); });
}

void GameController::LoadCatalogue() {
  const auto index = GameService->Data.Pictures.IndexOf(PictureName);
  if (!index) return LoadFailed("'" + PictureName + "' is not in the catalogue");
  const int level = GameService->Data.Pictures.At(*index).second.Level;
  content::CatalogueContainer::OpenAsync(
      platform.Files, content::GameService::ContainerFile,
      Guard([this, index = *index, level](Result<content::CatalogueContainer> container) {
        if (!container) return LoadFailed(container.error().Message);
        container->ReadRecordBytesAsync(index, Guard([this, level](Result<platform::Bytes> bytes) {
                                          if (!bytes) return LoadFailed(bytes.error().Message);
                                          picture::BinaryReader reader(*bytes);
                                          picture::PaintData::FromBinaryReaderAsync(
                                              reader, platform.Tasks,
                                              Guard([this, level](Result<picture::PaintData> data) {
                                                Decoded(std::move(data), level);
                                              }));
                                        }));
      }));
}

void GameController::LoadImported() {
  if (!picture::ProgressFile::PathFor(PictureName)) {
    return LoadFailed("'" + PictureName + "' is not a picture name");
  }
  platform.Files.ReadAll(
      "import/" + PictureName + ".bytes", Guard([this](Result<platform::Bytes> bytes) {
        if (!bytes) return LoadFailed(bytes.error().Message);
        picture::BinaryReader reader(*bytes);
        picture::PaintData::FromBinaryReaderAsync(
            reader, platform.Tasks,
            Guard([this](Result<picture::PaintData> data) { Decoded(std::move(data), -1); }));
      }));
}

void GameController::Decoded(Result<picture::PaintData> record, int level) {
  if (!record) return LoadFailed(record.error().Message);
  PaintData = std::move(*record);
  const auto cells = static_cast<std::size_t>(PaintData->CellCount());
  progressStore.Load(PictureName, cells, Guard([this, level](std::vector<std::uint8_t> process) {
                       PaintData->Process = std::move(process);
                       GameViewModel.Level = level;
                       // The body's components take the picture as they start.
                       paintController->Start(*PaintData);
                       views.Hud.GameActive();
                       loadDoneStep = platform.Scheduler.AfterFrames(1, [this] { LoadDone(); });
                     }));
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
  LikeValueChange(isOn);
}

void GameController::StartGame() {
  state = State::Playing;
  GameViewModel.PixelTotal = PaintData->Width * PaintData->Height;
  if (const auto* save = GameService->Save.Pictures.Find(PictureName)) {
    GameViewModel.Time = save->Time;
  }
  views.Hud.ShowInfo(GameViewModel.Gifts, GameViewModel.Level, GameViewModel.Time);
  UpdatePaintInfo();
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
  if (!PaintData || !PaintData->Process) return;
  const std::int32_t oldCount = GameViewModel.PaintedCount;
  if (GameViewModel.UpdatePaintState(*PaintData)) {
    WinGame();
    return;
  }
  if (oldCount >= 1) {
    views.Hud.PaintedAnimation(
        "-" + content::AbbreviateNumber(static_cast<float>(GameViewModel.Painted)));
  }
  views.Hud.UpdatePaintInfo(GameViewModel.PaintedCount, GameViewModel.PixelTotal);
  views.Hud.HideNumbers(GameViewModel.DoneColorIxs(static_cast<int>(PaintData->Palette.size())));
}

void GameController::UpdateColorInfo() {
  UpdateColorInfo(GameViewModel.ColorIx);
}

void GameController::UpdateColorInfo(int colorIx) {
  if (!PaintData || !PaintData->Process) return;
  views.Hud.UpdateColorInfo(colorIx, picture::GameViewModel::RemainingCells(*PaintData, colorIx));
}

void GameController::UpdateGiftInfo() {
  GameViewModel.Gifts = GiftAmounts(PlayerService->Gifts, RemoteDataService->RemoteConfig);
}

void GameController::OnOpenChest(int giftId) {
  if (giftId < 0 || giftId > 3) return;
  ++PlayerService->Gifts[static_cast<std::size_t>(giftId)];
  UpdateGiftInfo();
  views.Hud.UpdateGifts(GameViewModel.Gifts);
  views.Hud.ShowGiftCollecting(giftId);
}

void GameController::OnGift(int giftId) {
  // The buttons are enabled only for gifts with an amount; a second gift waits
  // until the first is used or cancelled.
  if (giftId < 0 || giftId > 3 || !PaintData || GameViewModel.CurrentGift >= 0) return;
  if (GameViewModel.Gifts[static_cast<std::size_t>(giftId)] <= 0) return;
  GameViewModel.CurrentGift = giftId;
  ++PlayerService->GiftUsedCount;
  if (giftId < 3) {
    const auto amount = GameViewModel.Gifts[static_cast<std::size_t>(giftId)];
    views.Hud.ShowGift123Info(true,
                              Gift123Text(GiftCells(amount, RemoteDataService->RemoteConfig)));
    return;
  }
  const auto& open = GameViewModel.ColorIxs;
  if (open.empty()) {
    GameViewModel.CurrentGift = -1;
    return;
  }
  auto it = open.begin();
  std::advance(it, platform.Random.Range(0, static_cast<int>(open.size())));
  const int colorIx = *it;
  paintController->ColorFill(colorIx);
  platform.Analytics.LogEvent("gifts", "gift_4", 1);
  views.Hud.ShowGift4Info(Gift4Text(GameViewModel.Painted, colorIx),
                          PaintData->Palette[static_cast<std::size_t>(colorIx)]);
}

void GameController::OnGiftDone() {
  const int gift = GameViewModel.CurrentGift;
  if (gift < 0) return;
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
  opener.ShowPopup(content::Constants::GameHelpPopup);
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
