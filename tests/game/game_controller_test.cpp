#include "game/game_controller.hpp"

#include <gtest/gtest.h>

#include "codec/png_decoder.hpp"
#include "engagement/recorded_analytics.hpp"
#include "game/game_fakes.hpp"
#include "picture/paint_history.hpp"
#include "picture/progress_file.hpp"
#include "picture/progress_image.hpp"
#include "platform/headless/log_capture.hpp"
#include "records/thumbnail_maker.hpp"
#include "remote/finish_journal.hpp"
#include "screens/recording_opener.hpp"
#include "support/content_harness.hpp"
#include "support/service_set.hpp"

namespace tinfold::game {
namespace {

using content::testing::ContainerBytes;
using content::testing::ContentHarness;
using content::testing::MakePicture;
using content::testing::RecordBytes;

// The game scene on the headless platform: a catalogue of two pictures, an
// imported one, the four services and recording views.
struct GameFixture {
  GameFixture() {
    for (const char* folder : {"process", "thumbnails", "import", "history"}) {
      harness.fs.CreateFolder(folder, [](Result<void>) {});
    }
    harness.runner.Queue().Drain();
    harness.Put("gamedata.bytes", ContainerBytes({MakePicture(6, 4), MakePicture(8, 5, 4)}));
    harness.Put("import/ipx_1.bytes", RecordBytes(MakePicture(5, 5, 2)));
    gameService.Data.Pictures.Set("first", content::Picture{6, 4, 3, 1, false, 0, 0});
    gameService.Data.Pictures.Set("second", content::Picture{8, 5, 4, 2, true, 4, 2});
    gameService.Import.Pictures.Set("ipx_1", content::Picture{5, 5, 2, -1, false, 0, 0});
    player.TutorialDisplayed = true;
    Settle();
  }

  GameController& Open(const std::string& name) {
    controller = std::make_unique<GameController>(
        GamePlatform{harness.fs, harness.runner, harness.scheduler, harness.clock, analytics,
                     random},
        opener, GameViews{hud, paintView, &chestView}, &services, screens::GameParameters{name});
    EXPECT_TRUE(controller->Awake());
    controller->Start();
    EXPECT_TRUE(Pump([&] { return controller->CurrentState() == GameController::State::Playing; }));
    return *controller;
  }
  void PaintAll(GameController& c) {
    auto& data = *c.PaintData;
    for (int y = 0; y < data.Height; ++y) {
      for (int x = 0; x < data.Width; ++x) {
        c.Painter().Paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      }
    }
  }
  // Drains the main queue, moving game time on by a microsecond a frame, so the
  // waiting itself does not count as play time.
  bool Pump(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      if (harness.runner.Queue().Drain() == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      harness.scheduler.Tick(1e-6);
    }
    return true;
  }
  void Settle() {
    for (int quiet = 0; quiet < 200;) {
      // Quiet only once no background job is left to post its answer.
      if (harness.runner.Queue().Drain() == 0 && harness.runner.Unfinished() == 0) {
        ++quiet;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      } else {
        quiet = 0;
      }
      harness.scheduler.Tick(1e-6);
    }
  }
  static screens::RecordingOpener HoldingOpener() {
    screens::RecordingOpener opener;
    opener.HoldsParameters = true;
    return opener;
  }
  // "first" resumed with two painted cells: a save has something to write without any
  // painting action (which would start the save after a burst).
  GameController& OpenResumed(const std::string& name = "first", std::size_t cells = 24) {
    std::vector<std::uint8_t> marks(cells, 0);
    marks[0] = marks[1] = 255;
    harness.Put("process/" + name + ".bytes", *picture::ProgressFile::Encode(marks));
    return Open(name);
  }
  std::vector<std::uint8_t> SavedMarks(const std::string& name, std::size_t cells) {
    auto marks =
        picture::ProgressFile::Decode(harness.fs.Files()["process/" + name + ".bytes"], cells);
    return marks ? *marks : std::vector<std::uint8_t>{};
  }
  // Moves game time on by `seconds` and lets the saves it starts finish.
  void Wait(double seconds) {
    harness.scheduler.Advance(seconds);
    Settle();
  }
  bool Loaded(const std::string& scene) {
    return Pump([&] {
      return std::find_if(opener.Opened.begin(), opener.Opened.end(), [&](const std::string& o) {
               return o == scene || o.starts_with(scene + ":");
             }) != opener.Opened.end();
    });
  }

  ContentHarness harness;
  content::GameService gameService{harness.files};
  content::PlayerService player{harness.prefs, harness.clock};
  content::DisplayService display;
  content::RemoteDataService remote{harness.prefs, harness.files, nullptr};
  content::Services services{gameService, player, remote, display};
  // As with no receiver: an opening leaves its parameters pending.
  screens::RecordingOpener opener = HoldingOpener();
  testing::FakeGameView hud;
  testing::FakePaintView paintView;
  testing::FakeChestView chestView;
  testing::ScriptedRandom random;
  engagement::RecordedAnalytics analytics;
  // Comes last so that it is destroyed first, while the services, views and opener it refers to
  // still exist.
  std::unique_ptr<GameController> controller;
};

TEST(GameControllerTest, WithoutArgumentsOrServicesTheGameStartsOver) {
  GameFixture f;
  auto awake = [&f](const content::Services* services,
                    std::optional<screens::GameParameters> parameters) {
    GameController c({f.harness.fs, f.harness.runner, f.harness.scheduler, f.harness.clock,
                      f.analytics, f.random},
                     f.opener, {f.hud, f.paintView, &f.chestView}, services, parameters);
    return c.Awake();
  };
  EXPECT_FALSE(awake(&f.services, std::nullopt));
  EXPECT_FALSE(awake(nullptr, screens::GameParameters{"first"}));
  EXPECT_EQ(f.opener.Opened, (std::vector<std::string>{"Loading", "Loading"}));
}

TEST(GameControllerTest, OpensACataloguePictureByItsPlaceInTheCatalogue) {
  GameFixture f;
  f.player.TutorialDisplayed = false;
  // 41 likes from the server and the player's own from the pending list make the 42 expected
  // below.
  f.remote.SocialData.PictureSocial.Set("second", content::PictureSocial{41, 0, 0, 0});
  f.remote.DatabaseTmp.user_likes.push_back("second");
  auto& c = f.Open("second");
  EXPECT_EQ(c.PaintData->Width, 8);
  EXPECT_EQ(c.GameViewModel.Level, 2);
  EXPECT_EQ(c.GameViewModel.PixelTotal, 40);
  EXPECT_TRUE(f.hud.Active);
  EXPECT_EQ(f.hud.ShownLevel, 2);
  EXPECT_EQ(f.hud.PaintInfos.back(), (std::pair<int, int>{0, 40}));
  // The first count after opening is shown without a floating number.
  EXPECT_TRUE(f.hud.Animations.empty());
  // The first game shows the help once.
  EXPECT_EQ(f.opener.Opened, std::vector<std::string>{"Game Help"});
  EXPECT_TRUE(f.player.TutorialDisplayed);
  EXPECT_EQ(f.hud.LikeToggle, true);
  EXPECT_EQ(f.hud.LikeCount, 42);
  // 0.8 s later the gift buttons start and the view zooms to the centre cell.
  f.harness.scheduler.Advance(0.75);
  // Game time is 0.75 s plus the tiny frames spent waiting, just short of the 0.8 s.
  EXPECT_FALSE(f.hud.InitedGifts.has_value());
  EXPECT_TRUE(f.paintView.Zooms.empty());
  f.harness.scheduler.Advance(0.1);
  EXPECT_TRUE(f.hud.InitedGifts.has_value());
  // The centre is a whole cell: 8 / 2 = 4 and 5 / 2 = 2.
  EXPECT_EQ(f.paintView.Zooms, (std::vector<platform::Vec2>{{4, 2}}));
}

TEST(GameControllerTest, ImportedPictureReadsItsFileAndHasNoLevel) {
  GameFixture f;
  auto& c = f.Open("ipx_1");
  EXPECT_EQ(c.PaintData->Width, 5);
  EXPECT_EQ(c.GameViewModel.Level, -1);
  EXPECT_EQ(f.hud.ShownLevel, -1);
}

TEST(GameControllerTest, ResumesSavedProgressAndAnimatesOnlyAfterTheFirstRecount) {
  GameFixture f;
  std::vector<std::uint8_t> marks(24, 0);
  marks[0] = marks[1] = 255;
  f.harness.Put("process/first.bytes", *picture::ProgressFile::Encode(marks));
  auto& c = f.Open("first");
  EXPECT_EQ(c.GameViewModel.PaintedCount, 2);
  EXPECT_TRUE(f.hud.Animations.empty());
  // With both tools off a tap paints nothing and shows "-0".
  c.BucketValueChange(false);
  c.Painter().Paint({3.5f, 3.5f});
  ASSERT_EQ(f.hud.Animations.size(), 1u);
  EXPECT_EQ(f.hud.Animations[0], "-0");
  c.BucketValueChange(true);
  c.Painter().Paint({3.5f, 3.5f});
  EXPECT_EQ(f.hud.Animations.back(), "-1");
  ASSERT_FALSE(f.analytics.Events().empty());
  EXPECT_EQ(f.analytics.Events().back().Parameter, "color_splash");
}

// Just looking at a picture must leave no trace: no progress, no thumbnail and no record.
TEST(GameControllerTest, LeavingAnUnpaintedPictureWritesNothing) {
  GameFixture f;
  f.Open("first");
  f.controller->OnBack();
  ASSERT_TRUE(f.Loaded("Lobby"));
  EXPECT_FALSE(f.harness.Has("process/first.bytes"));
  EXPECT_FALSE(f.harness.Has("thumbnails/first.png"));
  EXPECT_FALSE(f.gameService.Save.Pictures.Contains("first"));
}

TEST(GameControllerTest, PeriodicSaveCreatesTheRecordAndCountsAStart) {
  GameFixture f;
  auto& c = f.Open("second");
  c.Painter().Paint({0.5f, 0.5f});
  f.harness.scheduler.Advance(120.0);
  ASSERT_TRUE(f.Pump([&] { return f.harness.Has("gamesave.json"); }));
  f.Settle();
  ASSERT_TRUE(f.harness.Has("process/second.bytes"));
  const auto png = codec::DecodePng(f.harness.fs.Files()["thumbnails/second.png"]);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width, 8);  // the whole picture, one pixel a cell
  EXPECT_EQ(png->Height, 5);
  const auto* save = f.gameService.Save.Pictures.Find("second");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Size, 40);
  EXPECT_TRUE(save->Start.IsSet());
  EXPECT_FALSE(save->End.IsSet());
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"second"});
  EXPECT_NE(f.harness.Text("db_tmp.json").find("second"), std::string::npos);
}

// Any save that makes the record counts the start, once per picture on this device: a
// visit left within two minutes, a record made again later (after a reset), a picture
// finished before any save.
TEST(GameControllerTest, TheSaveThatMakesTheRecordCountsTheStartOnce) {
  GameFixture f;
  f.display.Widescreen = true;
  {
    auto& c = f.Open("first");
    c.Painter().Paint({0.5f, 0.5f});
    c.OnBack();
    ASSERT_TRUE(f.Loaded("Lobby"));
  }
  ASSERT_TRUE(f.gameService.Save.Pictures.Contains("first"));
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"first"});
  EXPECT_NE(f.harness.Text("gamesave.json").find("\"Counted\":[\"first\"]"), std::string::npos);
  const auto png = codec::DecodePng(f.harness.fs.Files()["thumbnails/first.png"]);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width, 6);

  f.gameService.Save.Pictures.Erase("first");  // a record made again
  {
    auto& c = f.Open("first");
    c.Painter().Paint({1.5f, 0.5f});
    f.harness.scheduler.Advance(121.0);
    c.OnBack();
    ASSERT_TRUE(f.Loaded("Lobby"));
  }
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"first"});

  // Finished within seconds of opening, before any save: the finish counts it, and the
  // picture painted again counts nothing more.
  auto& c = f.Open("second");
  f.PaintAll(c);
  ASSERT_TRUE(f.Loaded("Win"));
  EXPECT_EQ(f.remote.DatabaseTmp.paints, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(f.remote.DatabaseTmp.painteds, std::vector<std::string>{"second"});
}

TEST(GameControllerTest, TimeCountsOnAcrossVisits) {
  GameFixture f;
  {
    auto& c = f.Open("first");
    c.Painter().Paint({0.5f, 0.5f});
    f.harness.scheduler.Advance(59.0);
    c.OnBack();
    ASSERT_TRUE(f.Loaded("Lobby"));
  }
  // Cleared so that the list holds only what the second visit opens.
  f.opener.Opened.clear();
  auto& c = f.Open("first");
  EXPECT_EQ(c.GameViewModel.Time, 59);
  EXPECT_EQ(f.hud.Times.back(), 59);
  f.harness.scheduler.Advance(61.0);
  // 59 s from the saved record and 61 s of this visit.
  EXPECT_EQ(f.hud.Times.back(), 120);
}

TEST(GameControllerTest, PaintingTheLastCellFinishesThePicture) {
  GameFixture f;
  auto& c = f.Open("first");
  c.Painter().Paint({0.5f, 0.5f});
  f.harness.scheduler.Advance(121.0);  // a periodic save writes the progress file
  ASSERT_TRUE(f.Pump([&] { return f.harness.Has("process/first.bytes"); }));
  f.Settle();
  f.PaintAll(c);
  ASSERT_TRUE(f.Loaded("Win"));
  EXPECT_FALSE(f.harness.Has("process/first.bytes"));
  const auto* save = f.gameService.Save.Pictures.Find("first");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->End.IsSet());
  auto win = f.opener.Last<screens::WinParameters>();
  ASSERT_TRUE(win);
  EXPECT_EQ(win->PictureName, "first");
  // The thumbnail is the whole full-colour picture, one pixel a cell.
  const auto png = codec::DecodePng(f.harness.fs.Files()["thumbnails/first.png"]);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->Width, 6);
  EXPECT_EQ(png->Height, 4);
  // The finish is pending for the shared counters once, with its time, and the journal
  // that carried it is gone.
  EXPECT_EQ(f.remote.DatabaseTmp.painteds, std::vector<std::string>{"first"});
  EXPECT_EQ(*f.remote.DatabaseTmp.times.Find("first"), save->Time);
  EXPECT_NE(f.harness.Text("db_tmp.json").find("\"painteds\":[\"first\"]"), std::string::npos);
  EXPECT_FALSE(f.harness.Has(content::FinishJournal::FileName));
  // Win is opened once, however often the finished picture is recounted.
  c.UpdatePaintInfo();
  f.Settle();
  EXPECT_EQ(std::count(f.opener.Opened.begin(), f.opener.Opened.end(), "Win:first"), 1);
  // Neither a periodic save nor leaving writes the deleted progress file again.
  f.harness.scheduler.Advance(120.0);
  c.OnBack();
  f.Settle();
  EXPECT_FALSE(f.harness.Has("process/first.bytes"));
  EXPECT_EQ(std::count(f.opener.Opened.begin(), f.opener.Opened.end(), "Lobby"), 0);
}

TEST(GameControllerTest, WinWhileAPopupIsPendingDoesNothing) {
  GameFixture f;
  auto& c = f.Open("first");
  // No scene picks up the parameters, so the popup stays pending for the rest of the test.
  c.OnInfoClick();
  EXPECT_EQ(f.opener.Opened.back(), "Information:first");
  c.OnGiftHelpClick();  // one popup at a time
  // The request is dropped, not queued: no Win scene opens and no record is written.
  c.OnWinClick();
  f.Settle();
  EXPECT_EQ(f.opener.Opened, std::vector<std::string>{"Information:first"});
  EXPECT_FALSE(f.gameService.Save.Pictures.Contains("first"));
}

TEST(GameControllerTest, PixelGiftFromChestToSpentGift) {
  GameFixture f;
  f.remote.RemoteConfig.Gift1Pixels = 50;
  f.remote.RemoteConfig.Gift1Bonus = 20;
  // With a multiplier of 1 the hint names the same 70 as the button.
  f.remote.RemoteConfig.GiftMultiplier = 1;
  auto& c = f.Open("second");
  // The first chest is worth 50 and the second adds the bonus of 20.
  c.OnOpenChest(0);
  c.OnOpenChest(0);
  EXPECT_EQ(f.player.Gifts[0], 2);
  EXPECT_EQ(c.GameViewModel.Gifts[0], 70);
  EXPECT_EQ(f.hud.Collecting, (std::vector<int>{0, 0}));
  // The buttons show each gift as it comes.
  ASSERT_EQ(f.hud.GiftUpdates.size(), 2u);
  EXPECT_EQ(f.hud.GiftUpdates[0], (std::array<std::int32_t, 4>{50, 0, 0, 0}));
  EXPECT_EQ(f.hud.GiftUpdates[1], (std::array<std::int32_t, 4>{70, 0, 0, 0}));
  // Closing the hint keeps the gift; the use is counted all the same.
  c.OnGift(0);
  EXPECT_EQ(f.hud.Gift123, "Please select an uncolored cell to\nfill 70 cells around it!");
  c.CancelGift();
  EXPECT_FALSE(f.hud.Gift123.has_value());
  EXPECT_EQ(f.player.GiftUsedCount, 1);
  EXPECT_EQ(c.GameViewModel.Gifts[0], 70);
  // Used: the next tap spreads (all 40 cells here) and both gifts are spent.
  c.OnGift(0);
  c.Painter().Paint({4.5f, 2.5f});
  EXPECT_EQ(f.hud.GiftUpdates.back(), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(f.player.Gifts[0], 0);
  EXPECT_EQ(c.GameViewModel.Gifts[0], 0);
  EXPECT_EQ(c.GameViewModel.CurrentGift, -1);
  EXPECT_EQ(f.player.GiftUsedCount, 2);
  // 70 cells are more than the 40 there are, so this one tap completed the picture.
  EXPECT_TRUE(f.Loaded("Win"));
}

// The hint's number is what the tap then paints, the multiplier included: the
// floating counter and the remaining count agree with it.
TEST(GameControllerTest, PixelGiftPaintsTheCellsItsHintNames) {
  GameFixture f;
  f.remote.RemoteConfig.Gift1Pixels = 4;
  f.remote.RemoteConfig.GiftMultiplier = 3;
  auto& c = f.Open("second");
  c.Painter().Paint({0.5f, 0.5f});  // the first paint shows no count
  c.OnOpenChest(0);
  EXPECT_EQ(c.GameViewModel.Gifts[0], 4) << "the button shows the amount before the multiplier";
  c.OnGift(0);
  EXPECT_EQ(f.hud.Gift123, "Please select an uncolored cell to\nfill 12 cells around it!");
  // Taken after the first tap, so the difference counts the gift's cells alone: 4 × 3 = 12.
  const auto before = c.GameViewModel.PaintedCount;
  c.Painter().Paint({4.5f, 2.5f});
  EXPECT_EQ(c.GameViewModel.PaintedCount - before, 12);
  ASSERT_FALSE(f.hud.Animations.empty());
  EXPECT_EQ(f.hud.Animations.back(), "-12");
}

TEST(GameControllerTest, ColourGiftFillsARandomOpenColour) {
  GameFixture f;
  auto& c = f.Open("second");
  c.OnOpenChest(3);
  f.random.Draws = {2};  // the third open colour, index 2
  c.OnGift(3);
  EXPECT_EQ(c.GameViewModel.ColorIx, 2);
  EXPECT_EQ(f.player.Gifts[3], 0);
  EXPECT_EQ(f.random.Ranges.back(), (std::pair<int, int>{0, 4}));
  ASSERT_EQ(f.hud.Gift4.size(), 1u);
  EXPECT_EQ(f.hud.Gift4[0], "Filled 10 cells of color #3");
  EXPECT_EQ(f.hud.GiftUpdates.front(), (std::array<std::int32_t, 4>{0, 0, 0, 1}));
  EXPECT_EQ(f.hud.GiftUpdates.back(), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(f.hud.HiddenNumbers, std::vector<int>{2});
  ASSERT_FALSE(f.analytics.Events().empty());
  EXPECT_EQ(f.analytics.Events().back().Parameter, "gift_4");
}

TEST(GameControllerTest, ThePeriodicSaveComesEvery120Seconds) {
  GameFixture f;
  // Resumed instead of painted, as a tap would start the shorter save after a burst and blur the
  // 120 s being measured.
  auto& c = f.OpenResumed();
  f.Wait(119.5);
  // There is saved progress but no record yet, so the record appearing later marks the first tick.
  EXPECT_FALSE(f.gameService.Save.Pictures.Contains("first"));
  f.Wait(1.0);
  ASSERT_TRUE(f.gameService.Save.Pictures.Contains("first"));
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"first"});
  // A mark that no painting action made reaches the file with the next tick only.
  (*c.PaintData->Process)[5] = 255;
  // The total is now 239.5 s, half a second before the second tick at 240; the next second passes
  // it.
  f.Wait(119.0);
  EXPECT_EQ(f.SavedMarks("first", 24)[5], 0);
  f.Wait(1.0);
  EXPECT_EQ(f.SavedMarks("first", 24)[5], 255);
}

TEST(GameControllerTest, PeriodicAndLeavingSavesUpdateAnExistingRecord) {
  for (const bool leaving : {false, true}) {
    SCOPED_TRACE(leaving ? "leaving" : "periodic");
    GameFixture f;
    const auto start = content::DateTime::Unset();
    // Size 24 and 5 s already played, with neither a start nor an end date. The save is expected
    // to fill in the start and leave the end unset.
    f.gameService.Save.Pictures.Set("first", content::PictureSave{24, 5, start, start});
    auto& c = f.OpenResumed();
    EXPECT_EQ(c.GameViewModel.Time, 5);
    if (leaving) {
      // Well short of 120 s, so the record can only have been updated by leaving: 5 + 30 = 35.
      f.Wait(30.0);
      c.OnBack();
      ASSERT_TRUE(f.Loaded("Lobby"));
    } else {
      f.Wait(120.5);
    }
    const auto* save = f.gameService.Save.Pictures.Find("first");
    ASSERT_NE(save, nullptr);
    // The clock ticks from the game's start, a moment after the save timer's.
    EXPECT_GE(save->Time, leaving ? 35 : 124);
    EXPECT_LE(save->Time, leaving ? 35 : 125);
    EXPECT_TRUE(save->Start.IsSet());
    EXPECT_FALSE(save->End.IsSet());
    EXPECT_EQ(save->Size, 24);
    EXPECT_TRUE(f.remote.DatabaseTmp.paints.empty()) << "the start was counted before";
    EXPECT_NE(f.harness.Text("gamesave.json").find("\"Time\":" + std::to_string(save->Time)),
              std::string::npos);
  }
}

TEST(GameControllerTest, FinishingUpdatesAnExistingRecordsTimeAndKeepsItsStart) {
  GameFixture f;
  const auto start = content::DateTime::FromLocalTime(f.harness.clock.Now());
  f.gameService.Save.Pictures.Set("first",
                                  content::PictureSave{24, 5, start, content::DateTime::Unset()});
  auto& c = f.Open("first");
  // Moves the calendar clock only. The end date then differs from the start, while the play time
  // follows the scheduler and grows by 10 s, not by an hour.
  f.harness.clock.Advance(std::chrono::hours(1));
  f.Wait(10.0);
  f.PaintAll(c);
  ASSERT_TRUE(f.Loaded("Win"));
  const auto* save = f.gameService.Save.Pictures.Find("first");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Time, 15);
  EXPECT_EQ(save->Start, start);
  EXPECT_TRUE(save->End.IsSet());
  EXPECT_NE(save->End, start);
}

TEST(GameControllerTest, ThePeriodicThumbnailShowsTheProgressNotTheFinishedPicture) {
  GameFixture f;
  auto& c = f.OpenResumed();
  f.Wait(120.5);
  const auto png = codec::DecodePng(f.harness.fs.Files()["thumbnails/first.png"]);
  ASSERT_TRUE(png);
  const auto entry = *f.gameService.Data.Pictures.Find("first");
  // Both looks are rendered here by the thumbnail maker for comparison with the saved file.
  auto progress = content::MakeThumbnail(*c.PaintData, content::ThumbnailLook::Progress, entry,
                                         f.display.Widescreen);
  auto colour = content::MakeThumbnail(*c.PaintData, content::ThumbnailLook::Colour, entry,
                                       f.display.Widescreen);
  // Without this the next check could pass for the wrong look, if both came out the same.
  ASSERT_NE(progress, colour);
  EXPECT_EQ(*png, progress);
}

TEST(GameControllerTest, ASaveFollowsABurstOfPaintingOnceThreeSecondsAfterItsLastTap) {
  GameFixture f;
  auto& c = f.Open("second");
  for (int tap = 0; tap < 3; ++tap) {
    c.Painter().Paint({static_cast<float>(tap) + 0.5f, 0.5f});
    f.Wait(2.0);
  }
  EXPECT_FALSE(f.harness.Has("process/second.bytes")) << "not while the taps come";
  f.Wait(1.5);
  ASSERT_TRUE(f.harness.Has("process/second.bytes"));
  EXPECT_EQ(f.SavedMarks("second", 40), *c.PaintData->Process);
  const auto* save = f.gameService.Save.Pictures.Find("second");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Time, 7);
  // The save that made the record counted the start; later saves count none.
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"second"});
  f.harness.fs.Files().erase("process/second.bytes");
  f.Wait(30.0);
  EXPECT_FALSE(f.harness.Has("process/second.bytes")) << "one save per burst";
  f.Wait(90.0);
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"second"});
}

TEST(GameControllerTest, QuittingSavesTheOpenPicture) {
  GameFixture f;
  auto& c = f.Open("second");
  c.Painter().Paint({0.5f, 0.5f});
  f.harness.scheduler.Advance(1.0);
  c.OnApplicationQuit();
  f.Settle();
  EXPECT_EQ(f.SavedMarks("second", 40), *c.PaintData->Process);
  ASSERT_TRUE(f.harness.Has("thumbnails/second.png"));
  EXPECT_NE(f.harness.Text("gamesave.json").find("\"second\":{\"Size\":40,\"Time\":1"),
            std::string::npos);
  EXPECT_TRUE(f.harness.Has("db_tmp.json"));
  EXPECT_EQ(f.remote.DatabaseTmp.paints, std::vector<std::string>{"second"});
}

// A full disk: the player is told once per streak of failed saves and plays on, no save
// is logged as done that is not, and the next save point writes everything again.
TEST(GameControllerTest, AFullDiskIsToldOncePerStreakAndTheNextSaveWritesAgain) {
  GameFixture f;
  auto& c = f.OpenResumed();
  f.Settle();
  const std::vector<std::string> told{"Your progress can't be saved: the disk is full"};
  platform::LogCapture log;
  auto fill = [&] { f.harness.fs.SetCapacity(f.harness.fs.UsedBytes()); };
  fill();
  f.Wait(GameController::SaveInterval);
  EXPECT_EQ(f.hud.SaveNotices, told);
  c.Painter().Paint({3.5f, 3.5f});
  f.Wait(GameController::SaveInterval);
  EXPECT_EQ(f.hud.SaveNotices, told);
  EXPECT_EQ(c.CurrentState(), GameController::State::Playing);
  EXPECT_TRUE(log.Contains("game: first not saved"));
  EXPECT_FALSE(log.Contains("game: saved"));

  f.harness.fs.SetCapacity(std::nullopt);
  f.Wait(GameController::SaveInterval);
  EXPECT_TRUE(log.Contains("game: saved first"));
  EXPECT_EQ(f.SavedMarks("first", 24), *c.PaintData->Process);
  EXPECT_EQ(content::GameSave::Parse(f.harness.Text("gamesave.json"))
                .value()
                .Pictures.Find("first")
                ->Time,
            c.GameViewModel.Time);

  fill();  // a new streak is told again
  f.Wait(GameController::SaveInterval);
  EXPECT_EQ(f.hud.SaveNotices.size(), 2u);
}

TEST(GameControllerTest, ATapThatFindsAChestHandsTheGiftOver) {
  GameFixture f;
  auto& config = f.remote.RemoteConfig;
  // A delay of 1 lets the first tap roll, and 100 percent lets any first draw succeed. With shares
  // of 0 and 100, any second draw picks the second gift, index 1.
  config.GiftDelay = 1;
  config.GiftPercent = 100;
  config.Gift1Percent = 0;
  config.Gift2Percent = 100;
  config.Gift2Pixels = 30;
  auto& c = f.Open("second");
  c.BucketValueChange(false);
  // The bomb paints a square, which is sure to hold the neighbouring cells a chest needs; a bucket
  // fill might be a single cell.
  c.BombValueChange(true);
  f.random.Draws = {0, 0, 0};  // the roll, the gift, the place
  c.Painter().Paint({4.5f, 2.5f});
  EXPECT_EQ(f.chestView.PopUps.size(), 1u);
  EXPECT_EQ(f.player.Gifts[1], 1);
  EXPECT_EQ(f.hud.Collecting, std::vector<int>{1});
  ASSERT_FALSE(f.hud.GiftUpdates.empty());
  EXPECT_EQ(f.hud.GiftUpdates.back(), (std::array<std::int32_t, 4>{0, 30, 0, 0}));
}

TEST(GameControllerTest, LikeToggleUpdatesBothLists) {
  GameFixture f;
  auto& c = f.Open("first");
  c.LikeValueChange(true);
  // No social entry exists for this picture, so the count starts from 0.
  EXPECT_EQ(f.hud.LikeCount, 1);
  EXPECT_EQ(f.remote.DatabaseTmp.likes, std::vector<std::string>{"first"});
  EXPECT_EQ(f.remote.DatabaseTmp.user_likes, std::vector<std::string>{"first"});
  c.LikeValueChange(false);
  EXPECT_EQ(f.hud.LikeCount, 0);
  // Taking the like back removes the pending entry, so nothing is left to report.
  EXPECT_TRUE(f.remote.DatabaseTmp.likes.empty());
}

}  // namespace
}  // namespace tinfold::game

namespace tinfold::game {
namespace {

Result<picture::PaintHistory> History(GameFixture& f, const std::string& name) {
  return picture::PaintHistory::Decode(f.harness.fs.Files()["history/" + name + ".bytes"]);
}

// The history follows the visits: written with the progress when the player leaves,
// continued on the next visit, whole when the picture is finished, and kept after the
// progress file goes.
TEST(GameControllerTest, TheHistoryFollowsEveryVisitAndOutlivesTheProgress) {
  GameFixture f;
  auto& c = f.Open("first");
  c.Painter().Paint({0.5f, 0.5f});
  c.Painter().Paint({5.5f, 3.5f});
  c.OnBack();
  ASSERT_TRUE(f.Loaded("Lobby"));
  f.Settle();
  auto first = History(f, "first");
  ASSERT_TRUE(first.has_value()) << first.error().Message;
  const auto marks = picture::ProgressFile::Decode(f.harness.fs.Files()["process/first.bytes"], 24);
  ASSERT_TRUE(marks.has_value());
  EXPECT_TRUE(first->Matches(6, 4, *marks));
  EXPECT_EQ(first->ActionCount(), 2u);

  auto& again = f.Open("first");
  f.PaintAll(again);
  ASSERT_TRUE(f.Loaded("Win"));
  EXPECT_FALSE(f.harness.Has("process/first.bytes"));
  auto whole = History(f, "first");
  ASSERT_TRUE(whole.has_value()) << whole.error().Message;
  EXPECT_EQ(whole->CellCount(), 24u);
  EXPECT_GT(whole->ActionCount(), 2u);
  const auto actions = whole->Actions();
  const auto before = first->Actions();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), actions.begin()));
}

// One level of undo: a bomb tap taken back restores the cells, the counts, the history
// and, after the next save, the saved progress; a pixel gift's tap and a bucket tap are
// taken back the same way, and the gift stays spent.
TEST(GameControllerTest, UndoTakesTheLastTapBackButNeverAGift) {
  GameFixture f;
  f.remote.RemoteConfig.Gift1Pixels = 3;
  f.remote.RemoteConfig.GiftMultiplier = 1;
  auto& c = f.Open("second");  // 8 × 5, colours on diagonals: a bucket tap paints one cell
  auto& marks = *c.PaintData->Process;
  c.Painter().Paint({0.5f, 0.5f});
  f.Wait(3.5);
  const auto afterFirst = marks;
  const auto hiddenBefore = f.hud.HiddenNumbers;

  c.BucketValueChange(false);
  c.BombValueChange(true);
  c.Painter().Paint({4.5f, 2.5f});  // columns 1 to 7, rows 0 to 4
  EXPECT_EQ(c.GameViewModel.PaintedCount, 36);
  EXPECT_TRUE(f.hud.UndoShown);
  f.Wait(3.5);
  EXPECT_FALSE(f.hud.UndoShown) << "the button goes after 3 s";
  EXPECT_EQ(f.SavedMarks("second", 40), marks);

  c.Undo();
  EXPECT_EQ(marks, afterFirst);
  EXPECT_EQ(c.GameViewModel.PaintedCount, 1);
  EXPECT_EQ(f.hud.PaintInfos.back(), (std::pair<int, int>{1, 40}));
  EXPECT_EQ(f.hud.Animations.back(), "+35");
  EXPECT_EQ(f.hud.HiddenNumbers, hiddenBefore);
  EXPECT_EQ(c.GameViewModel.ColorIxs.size(), 4u);
  c.Undo();  // one level only
  EXPECT_EQ(c.GameViewModel.PaintedCount, 1);
  f.Wait(3.5);
  EXPECT_EQ(f.SavedMarks("second", 40), afterFirst);
  auto history = History(f, "second");
  ASSERT_TRUE(history.has_value()) << history.error().Message;
  EXPECT_EQ(history->Actions(), (std::vector<std::vector<std::int32_t>>{{0}}));

  c.OnOpenChest(0);
  c.OnGift(0);
  c.Painter().Paint({7.5f, 4.5f});
  EXPECT_EQ(c.GameViewModel.PaintedCount, 4);
  EXPECT_FALSE(f.hud.UndoShown) << "the button is the bomb's";
  c.Undo();
  EXPECT_EQ(marks, afterFirst);
  EXPECT_EQ(f.player.Gifts[0], 0);
  EXPECT_EQ(c.GameViewModel.Gifts[0], 0);
  EXPECT_EQ(f.player.GiftUsedCount, 1);

  c.BombValueChange(false);
  c.BucketValueChange(true);
  c.Painter().Paint({3.5f, 3.5f});
  EXPECT_EQ(c.GameViewModel.PaintedCount, 2);
  c.Undo();
  EXPECT_EQ(marks, afterFirst);
  c.OnBack();
  ASSERT_TRUE(f.Loaded("Lobby"));
  f.Settle();
  EXPECT_EQ(f.SavedMarks("second", 40), afterFirst);
  history = History(f, "second");
  ASSERT_TRUE(history.has_value());
  EXPECT_EQ(history->ActionCount(), 1u);
}

// A mouse stroke comes frame by frame; an undo takes the whole of the last stroke back,
// and no more: not the stroke before it, nor a stroke before the last tap.
TEST(GameControllerTest, AnUndoTakesTheWholeLastStrokeBack) {
  GameFixture f;
  auto& c = f.Open("second");  // a bucket tap paints one cell here
  auto& p = c.Painter();
  const std::vector<picture::Int2> a1{{0, 0}, {1, 0}}, a2{{2, 0}, {3, 0}}, b1{{0, 2}}, b2{{1, 2}};
  p.BrushPaint(a1, true);
  p.BrushPaint(a2, false);
  p.BrushPaint(b1, true);
  p.BrushPaint(b2, false);
  EXPECT_EQ(c.GameViewModel.PaintedCount, 6);
  c.Undo();
  EXPECT_EQ(c.GameViewModel.PaintedCount, 4);
  EXPECT_EQ((*c.PaintData->Process)[2 * 8], 0);
  EXPECT_EQ((*c.PaintData->Process)[3], 255);

  p.Paint({6.5f, 4.5f});
  const std::vector<picture::Int2> d1{{5, 4}};
  p.BrushPaint(d1, false);  // a stroke's later part after a tap is a stroke of its own
  c.Undo();
  EXPECT_EQ(c.GameViewModel.PaintedCount, 5);
  EXPECT_EQ((*c.PaintData->Process)[4 * 8 + 6], 255);
  EXPECT_EQ(c.Painter().CanUndo(), false);
}

// An undo that opens every cell again still reaches the saved files, though a save
// skips a picture with nothing painted; one before any save writes nothing at all.
TEST(GameControllerTest, AnUndoBackToNothingIsSavedToo) {
  GameFixture f;
  auto& c = f.Open("second");
  c.BombValueChange(true);
  c.Painter().Paint({0.5f, 0.5f});
  c.Undo();
  f.Wait(5.0);
  EXPECT_FALSE(f.harness.Has("process/second.bytes"));

  c.Painter().Paint({7.5f, 4.5f});
  f.Wait(3.5);
  ASSERT_TRUE(f.harness.Has("process/second.bytes"));
  c.Undo();
  EXPECT_EQ(c.GameViewModel.PaintedCount, 0);
  f.Wait(3.5);
  EXPECT_EQ(f.SavedMarks("second", 40), std::vector<std::uint8_t>(40, 0));
  c.OnBack();
  ASSERT_TRUE(f.Loaded("Lobby"));
  f.Settle();
  auto& again = f.Open("second");
  EXPECT_EQ(again.GameViewModel.PaintedCount, 0);
}

// Progress from before histories were kept: the painted cells start the history colour by
// colour, and what is painted next is recorded after them.
TEST(GameControllerTest, ProgressWithoutAHistoryStartsOneFromItsPaintedCells) {
  GameFixture f;
  std::vector<std::uint8_t> marks(24, 0);
  for (int c : {0, 1, 2, 9}) marks[static_cast<std::size_t>(c)] = 255;
  f.harness.Put("process/first.bytes", *picture::ProgressFile::Encode(marks));
  f.harness.Put("history/first.bytes", platform::Bytes{'T', 'F', 'H', '1', 0});  // broken
  auto& c = f.Open("first");
  c.Painter().Paint({5.5f, 3.5f});
  c.OnBack();
  ASSERT_TRUE(f.Loaded("Lobby"));
  f.Settle();
  auto history = History(f, "first");
  ASSERT_TRUE(history.has_value()) << history.error().Message;
  EXPECT_TRUE(history->Matches(6, 4, *c.PaintData->Process));
  const auto seeded = picture::PaintHistory::ByColor(6, 4, c.PaintData->Indexs, marks).Actions();
  const auto actions = history->Actions();
  ASSERT_EQ(actions.size(), seeded.size() + 1);
  EXPECT_TRUE(std::equal(seeded.begin(), seeded.end(), actions.begin()));
  EXPECT_TRUE(std::ranges::find(actions.back(), 3 * 6 + 5) != actions.back().end());
}

}  // namespace
}  // namespace tinfold::game
