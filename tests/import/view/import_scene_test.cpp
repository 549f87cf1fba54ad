// The photo import end to end: the lobby's import button, the chooser's answer, the
// analysis with its progress, the sliders, Done and what it leaves in the data folder,
// the picture on the import page; and the photos that end in "OPP!".
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "codec/decode_image.hpp"
#include "codec/jpeg_fixture.hpp"
#include "codec/png_encoder.hpp"
#include "import/native_service.hpp"
#include "import/view/import_view.hpp"
#include "lobby/lobby_fixture.hpp"
#include "lobby/view/lobby_scene.hpp"
#include "lobby/view/lobby_view.hpp"
#include "picture/binary_reader.hpp"
#include "picture/paint_data.hpp"
#include "platform/input.hpp"
#include "popups/stage_opener.hpp"
#include "records/file_helpers.hpp"
#include "screens/services.hpp"
#include "support/fake_photo_picker.hpp"
#include "support/scene_services.hpp"
#include "ui/button.hpp"
#include "ui/pager.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::import {
namespace {

using imageutil::RgbImage;

// Seven flat bands of clearly different colours (the scaling blends their borders).
RgbImage SevenBands(int width, int height) {
  static constexpr std::uint8_t Colors[7][3] = {{230, 40, 40}, {250, 200, 30}, {40, 170, 60},
                                                {30, 90, 220}, {150, 50, 200}, {250, 250, 250},
                                                {20, 20, 20}};
  RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division makes the bands: at a height of 420, rows 0 to 59 give 0 and row 60 gives
      // 1.
      const auto* c = Colors[std::min(6, y * 7 / height)];
      image.Pixels.insert(image.Pixels.end(), c, c + 3);
    }
  }
  return image;
}

platform::Bytes Png(const RgbImage& image) {
  return *codec::EncodePng(image);
}

// Runs the lobby and import scenes on a harness whose web client and photo chooser are fakes. A
// test calls Offer to set the photo and the chooser's answer, then PressImport to open the import
// scene, then WaitFor or ExpectFailed to follow the analysis to its end.
class ImportSceneTest : public ::testing::Test {
 protected:
  ImportSceneTest() {
    lobby::RegisterLobbyScene(opener, services, lobbyPlatform);
    RegisterImportScene(opener, services, importPlatform);
    for (const char* name : {"Loading", "Game"}) opener.Register(name, [](ui::Scene&) {});
    // The alert is built empty; what it was asked to say is kept.
    opener.Register<screens::AlertParameters>(
        [this](ui::Scene&, std::optional<screens::AlertParameters> p) { alert = std::move(p); });
    files = std::make_unique<content::FileHelpers>(h.counting, h.web, "file:///packaged/");
    services.Set({h.game, h.player, h.remote, h.display, files.get(), nullptr, nullptr, &native});
    h.player.LobbyStartingScreen = lobby::ImportPage;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.Frame();
      input.NextFrame(h.scheduler.Time());
    }
  }
  // Serves the photo at `path` as the chooser's answer.
  void Offer(const std::string& path, platform::Bytes bytes) {
    h.web.Serve("file://" + path,
                platform::FakeWebClient::Ok(std::string(bytes.begin(), bytes.end())));
    picker.Readable.insert(path);
    // Replaces any answer set before, so a test that wants another kind of answer sets it after
    // calling Offer.
    picker.Answer = {platform::PhotoChoice::Kind::Chosen, path};
  }
  std::string InputScene() {
    auto* scene = stage.Scenes().InputScene();
    return scene ? scene->Name() : "";
  }
  // Gives null when the scene is not loaded or has no such object. The component belongs to the
  // scene, so look it up again after the scene has closed.
  template <class C>
  C* Find(const char* scene, const char* name) {
    ui::Scene* s = stage.Scenes().FindScene(scene);
    ui::SceneObject* o = s ? s->Root().FindDescendant(name) : nullptr;
    return o ? o->GetComponent<C>() : nullptr;
  }
  // The lobby, on its import page, and a tap on its import button.
  void PressImport() {
    opener.LoadScene("Lobby");
    Frames(4);
    auto* button = Find<ui::Button>("Lobby", "ImportButton");
    // A fatal assertion here ends only this helper; the test itself goes on, and notices through
    // its own next check.
    ASSERT_NE(button, nullptr);
    button->Press();
    Frames(3);
  }
  ImportView* View() {
    ui::Scene* s = stage.Scenes().FindScene("Import");
    if (!s) return nullptr;
    std::vector<ImportView*> views;
    s->Root().GetComponentsInChildren(views);
    return views.empty() ? nullptr : views.front();
  }
  // Null as long as there is no import scene, and also while that scene is still offering its list
  // of photo files, so it has to be tested before a phase is read.
  ImportController* Controller() { return View() ? View()->Controller() : nullptr; }
  // The condition looks the controller up afresh on each call, because it appears only once the
  // scene has a photo to work on. Returns false if the pump gives up first.
  bool WaitFor(ImportController::Phase phase) {
    return h.Pump([&] {
      input.NextFrame(h.scheduler.Time());
      return Controller() && Controller()->CurrentPhase() == phase;
    });
  }
  const screens::AlertParameters* Alert() { return alert ? &*alert : nullptr; }
  // The scene is "Import" and the alert has been asked for.
  void ExpectFailed() {
    ASSERT_TRUE(h.Pump([&] { return Alert() != nullptr; }));
    EXPECT_EQ(Alert()->Title, "OPP!");
    EXPECT_EQ(Alert()->Description, "An error occurred while importing. Please try again!");
    EXPECT_TRUE(h.game.Import.Pictures.Empty());
    // The alert scene is built empty and has no button to press, so the kept callback is run
    // directly; it must lead back to the lobby within two frames.
    Alert()->OnOk();
    Frames(2);
    EXPECT_EQ(stage.Scenes().ActiveScene()->Name(), "Lobby");
  }

  // Members are built from the top down and destroyed from the bottom up. native takes picker,
  // stage takes graphics and input, opener takes stage, and the platforms take parts of h, so each
  // has to stay below what it refers to.
  lobby::testing::LobbyHarness h;
  testsupport::FakePhotoPicker picker;
  NativeService native{&picker};
  tinfold::testing::RecordingGraphics graphics;
  platform::InputState input;
  std::unique_ptr<content::FileHelpers> files;
  content::ServiceHub services;
  std::optional<screens::AlertParameters> alert;
  ui::Stage stage{h.scheduler, &graphics, &input, {1080, 1920}};
  popups::StageOpener opener{stage.Scenes(), &graphics};
  lobby::LobbyPlatform lobbyPlatform{h.runner, &graphics, {}};
  ImportScenePlatform importPlatform{h.counting, h.web, h.runner, h.analytics};
};

TEST_F(ImportSceneTest, APhotoBecomesAGreyPictureOnTheImportPage) {
  Offer("/photos/bands.png", Png(SevenBands(600, 420)));
  PressImport();
  ASSERT_EQ(InputScene(), "Import");
  ASSERT_TRUE(WaitFor(ImportController::Phase::Ready));
  ImportController& controller = *Controller();
  EXPECT_EQ(controller.Progress(), 16);
  EXPECT_EQ(controller.Sizes()[0].Width, 152);  // ⌊√(16384 / 252000) × 600⌋
  // The largest level aims at 440 × 440 = 193,600 cells: √(193600 / 252000) × 420 = 368.1, rounded
  // down.
  EXPECT_EQ(controller.Sizes()[3].Height, 368);
  for (int s = 0; s < 4; ++s) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(controller.Variant(s, c).Width, controller.Sizes()[s].Width) << s << "," << c;
    }
  }
  ASSERT_FALSE(h.analytics.Events().empty());
  EXPECT_EQ(h.analytics.Events().back(),
            (engagement::RecordedAnalytics::Event{"import", "import_done", std::int64_t{1}}));

  // The sliders choose the variant that the preview shows.
  View()->SizeSlider().SetValue(2);
  View()->ColorsSlider().SetValue(3);
  EXPECT_EQ(controller.SizeLevelChosen(), 2);
  EXPECT_EQ(controller.ColorLevelChosen(), 3);
  auto* preview = Find<ui::RawImage>("Import", "Preview");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->Texture, nullptr);
  EXPECT_EQ(preview->Texture->Width(), controller.Sizes()[2].Width);
  // Everything after Done rests on this choice: size level 1, which is 305 × 214 here, and the
  // limit of eight colours.
  View()->SizeSlider().SetValue(1);
  View()->ColorsSlider().SetValue(0);

  // The scene and its controller go with Done: what it chose, kept.
  const RgbImage variant = controller.Variant(1, 0);
  const auto sizes = controller.Sizes();
  auto* done = Find<ui::Button>("Import", "DoneButton");
  ASSERT_NE(done, nullptr);
  done->Press();
  ASSERT_TRUE(h.Pump([&] { return stage.Scenes().ActiveScene()->Name() == "Lobby"; }));
  Frames(3);

  // The first import is ipx_1, with the colours its variant uses (the record test has
  // one that uses 7 of its 8).
  const content::Picture* entry = h.game.Import.Pictures.Find("ipx_1");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Width, sizes[1].Width);
  std::set<std::uint32_t> used;
  for (std::size_t i = 0; i < variant.Pixels.size(); i += 3) {
    used.insert(variant.Pixels[i] << 16 | variant.Pixels[i + 1] << 8 | variant.Pixels[i + 2]);
  }
  EXPECT_LE(used.size(), 8u);
  EXPECT_EQ(entry->Color, static_cast<int>(used.size()));
  EXPECT_EQ(entry->Level, -1);
  EXPECT_FALSE(entry->IsBig);
  EXPECT_EQ(entry->PivotX, entry->Width / 2);
  ASSERT_TRUE(h.Has("import/ipx_1.bytes"));
  picture::BinaryReader reader(h.fs.Files()["import/ipx_1.bytes"]);
  auto data = picture::PaintData::FromBinaryReader(reader);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->Palette.size(), used.size());
  EXPECT_EQ(data->Height, entry->Height);
  ASSERT_TRUE(h.Has("importsave.json"));
  auto stored = content::GameImport::Parse(
      std::string(h.fs.Files()["importsave.json"].begin(), h.fs.Files()["importsave.json"].end()));
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->Pictures.Find("ipx_1"), nullptr);

  // Its thumbnail is the whole picture in grey, one pixel a cell.
  ASSERT_TRUE(h.Has("thumbnails/ipx_1.png"));
  auto thumbnail = codec::DecodeImage(h.fs.Files()["thumbnails/ipx_1.png"]);
  ASSERT_TRUE(thumbnail.has_value());
  // Size level 1 aims at 256 × 256 = 65,536 cells: √(65536 / 252000) × 600 = 305.98 and × 420 =
  // 214.18, both rounded down.
  EXPECT_EQ(thumbnail->Width, 305);
  EXPECT_EQ(thumbnail->Height, 214);
  for (std::size_t i = 0; i < thumbnail->Pixels.size(); i += 3) {
    ASSERT_EQ(thumbnail->Pixels[i], thumbnail->Pixels[i + 1]) << i;
    ASSERT_EQ(thumbnail->Pixels[i], thumbnail->Pixels[i + 2]) << i;
  }

  // The import page lists it at once, and its button opens it for painting.
  auto* lobbyView = Find<lobby::LobbyView>("Lobby", "Lobby");
  ASSERT_NE(lobbyView, nullptr);
  auto& grid = lobbyView->Controller()->PicturesView();
  EXPECT_EQ(grid.Layout().NameOrder, std::vector<std::string>{"ipx_1"});
}

// The bar grows by a sixteenth for each variant finished; when all are, the preview shows
// the variant the sliders stand on.
TEST_F(ImportSceneTest, TheBarCountsSixteenthsAndTheReadyScreenShowsAVariant) {
  Offer("/photos/bands.png", Png(SevenBands(600, 420)));
  PressImport();
  std::set<float> widths;
  ASSERT_TRUE(h.Pump([&] {
    input.NextFrame(h.scheduler.Time());
    ui::SceneObject* bar = nullptr;
    // The scene, its bar or the bar's fill may be absent in a given frame; such a frame adds no
    // width.
    if (auto* scene = stage.Scenes().FindScene("Import")) bar = scene->Root().FindDescendant("Bar");
    if (auto* fill = bar ? bar->FindDescendant("Fill") : nullptr) {
      widths.insert(fill->Rect().SizeDelta.X);
    }
    return Controller() && Controller()->CurrentPhase() == ImportController::Phase::Ready;
  }));
  // More than two widths means at least one was seen between the first and the last.
  ASSERT_GT(widths.size(), 2u) << "the bar moves during the analysis";
  for (float width : widths) {
    const float sixteenths = width / 62.5f;  // of the bar's 1000 units
    EXPECT_FLOAT_EQ(sixteenths, std::round(sixteenths)) << width;
    // Fifteen sixteenths, 937.5, is the widest fill allowed: the full bar must not be seen, since
    // the ready screen takes over at the sixteenth variant.
    EXPECT_LT(sixteenths, 16) << width;
  }

  ImportController& controller = *Controller();
  const auto s = static_cast<std::size_t>(View()->SizeSlider().Value());
  auto* preview = Find<ui::RawImage>("Import", "Preview");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->Texture, nullptr);
  EXPECT_EQ(preview->Texture->Width(), controller.Sizes()[s].Width);
  EXPECT_EQ(preview->Texture->Height(), controller.Sizes()[s].Height);

  // The colour slider's four levels.
  auto* label = Find<ui::Text>("Import", "ColorsSliderLabel");
  ASSERT_NE(label, nullptr);
  for (auto [level, text] : {std::pair{0, "Colors: up to 8"}, std::pair{1, "Colors: up to 16"},
                             std::pair{2, "Colors: up to 24"}, std::pair{3, "Colors: up to 32"}}) {
    // No frame runs between the two lines: moving the slider has to update the label at once.
    View()->ColorsSlider().SetValue(static_cast<float>(level));
    EXPECT_EQ(label->Content, text);
  }
}

// The thumbnail is the whole picture at one pixel a cell, inside the wide screen's bound of
// 400 × 300 (a picture of 152 × 107 cells here).
TEST_F(ImportSceneTest, OnAWideScreenTheThumbnailIsTheWholePictureWithin400By300) {
  h.display.Widescreen = true;
  Offer("/photos/bands.png", Png(SevenBands(600, 420)));
  PressImport();
  ASSERT_TRUE(WaitFor(ImportController::Phase::Ready));
  Find<ui::Button>("Import", "DoneButton")->Press();
  ASSERT_TRUE(h.Pump([&] { return stage.Scenes().ActiveScene()->Name() == "Lobby"; }));
  ASSERT_TRUE(h.Has("thumbnails/ipx_1.png"));
  auto thumbnail = codec::DecodeImage(h.fs.Files()["thumbnails/ipx_1.png"]);
  ASSERT_TRUE(thumbnail.has_value());
  // The sliders stay where they start, here at size level 0: √(16384 / 252000) × 420 = 107.1 gives
  // 107 rows. That fits within 400 × 300, so the thumbnail is not reduced.
  EXPECT_EQ(thumbnail->Width, 152);
  EXPECT_EQ(thumbnail->Height, 107);
}

// A number counts as taken if either the import record or the folder has it, so the new picture
// passes over 1 and 2 and becomes ipx_3.
TEST_F(ImportSceneTest, ATakenNameIsSkippedAndNeverWrittenOver) {
  content::Picture old;
  // The width of 10 marks the old entry: an import of the 300 × 300 photo would be at least 128
  // wide, so overwriting would show.
  old.Width = old.Height = 10;
  old.Level = -1;
  h.game.Import.Pictures.Set("ipx_1", old);  // in the record
  h.Put("import/ipx_2.bytes", {1, 2, 3});    // in the folder only
  Offer("/photos/bands.png", Png(SevenBands(300, 300)));
  PressImport();
  ASSERT_TRUE(WaitFor(ImportController::Phase::Ready));
  Find<ui::Button>("Import", "DoneButton")->Press();
  ASSERT_TRUE(h.Pump([&] { return stage.Scenes().ActiveScene()->Name() == "Lobby"; }));
  EXPECT_NE(h.game.Import.Pictures.Find("ipx_3"), nullptr);
  EXPECT_EQ(h.fs.Files()["import/ipx_2.bytes"], (platform::Bytes{1, 2, 3}));
  EXPECT_EQ(h.game.Import.Pictures.Find("ipx_1")->Width, 10);
  // The number just used is kept in the preferences.
  EXPECT_EQ(h.prefs.GetInt("ili", 0), 3);
}

TEST_F(ImportSceneTest, ANarrowPhotoIsShownThenRefused) {
  Offer("/photos/narrow.png", Png(SevenBands(255, 4000)));
  PressImport();
  // The preview is looked at before ExpectFailed, whose OnOk closes the import scene.
  ASSERT_TRUE(h.Pump([&] { return Alert() != nullptr; }));
  auto* preview = Find<ui::RawImage>("Import", "Preview");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->Texture, nullptr);
  // Fitted into the preview's square, upright.
  EXPECT_EQ(preview->Texture->Height(), PreviewSide);
  // With a side of 2048, the width is 255 × 2048 / 4000 = 130.56, rounded down.
  EXPECT_EQ(preview->Texture->Width(), 130);
  ExpectFailed();
}

TEST_F(ImportSceneTest, APhotoOverTheLimitOrNotWholeIsRefused) {
  // One column more than 4096 × 4096. Flat grey in one channel keeps the file small while it still
  // claims 16,781,312 pixels, so it is the decoded size that gets it refused.
  const std::vector<std::uint8_t> grey(std::size_t{4097} * 4096, 200);
  const auto whole = Png(SevenBands(400, 300));
  const auto jpeg = codec::testing::EncodeJpeg(codec::testing::QuadrantPixels(640, 480), 640, 480);
  const struct {
    const char* Path;
    platform::Bytes Bytes;
  } photos[] = {
      {"/photos/large.png", *codec::EncodePng(grey, 4097, 4096, 1)},
      {"/photos/cut.png", platform::Bytes(whole.begin(), whole.begin() + whole.size() / 2)},
      // The photo's first 3,000 bytes: headers and the top of the scan.
      {"/photos/cut.jpg", platform::Bytes(jpeg.begin(), jpeg.begin() + 3000)},
  };
  for (const auto& photo : photos) {
    // Names the photo in failures raised inside the helpers, which otherwise look the same for
    // each.
    SCOPED_TRACE(photo.Path);
    Offer(photo.Path, photo.Bytes);
    PressImport();
    ExpectFailed();
  }
}

TEST_F(ImportSceneTest, ATextFileNamedLikeAPhotoIsRefused) {
  // The extension says JPEG and the read succeeds, so the refusal has to come from the content.
  const std::string text = "these are notes, not a photo\n";
  Offer("/photos/notes.jpg", platform::Bytes(text.begin(), text.end()));
  PressImport();
  ExpectFailed();
}

TEST_F(ImportSceneTest, AFileThatCannotBeReadIsRefused) {
  // Marked readable but not served, so the chooser's answer is accepted and the later read fails.
  picker.Readable.insert("/photos/vanished.jpg");  // gone between the choice and the read
  picker.Answer = {platform::PhotoChoice::Kind::Chosen, "/photos/vanished.jpg"};
  PressImport();
  ExpectFailed();
}

TEST_F(ImportSceneTest, WithoutAChooserTheListOffersThePhotoFiles) {
  picker.Answer = {platform::PhotoChoice::Kind::NoChooser, ""};
  picker.Files = {"/photos/bands.png", "/photos/other.jpg"};
  Offer("/photos/bands.png", Png(SevenBands(300, 300)));
  // Offer has just set the answer to Chosen; without this line the list would not appear.
  picker.Answer = {platform::PhotoChoice::Kind::NoChooser, ""};
  PressImport();
  ASSERT_EQ(InputScene(), "Import");
  EXPECT_EQ(Controller(), nullptr);
  auto* second = Find<ui::Button>("Import", "PhotoButton1");
  ASSERT_NE(second, nullptr);
  auto* first = Find<ui::Button>("Import", "PhotoButton0");
  ASSERT_NE(first, nullptr);
  // Buttons are numbered in the order of picker.Files, so this is bands.png, the one photo of the
  // two that is served.
  first->Press();
  ASSERT_TRUE(WaitFor(ImportController::Phase::Ready));
}

TEST_F(ImportSceneTest, BackDuringTheAnalysisLeavesNothingBehind) {
  Offer("/photos/bands.png", Png(SevenBands(1200, 900)));
  PressImport();
  auto* back = Find<ui::Button>("Import", "BackButton");
  ASSERT_NE(back, nullptr);
  back->Press();
  Frames(2);
  EXPECT_EQ(stage.Scenes().ActiveScene()->Name(), "Lobby");
  // Work still under way gets time to end before the checks, so a late result that wrote a picture
  // or a record would be caught.
  h.Settle();
  Frames(3);
  EXPECT_TRUE(h.game.Import.Pictures.Empty());
  EXPECT_FALSE(h.Has("import/ipx_1.bytes"));
}

}  // namespace
}  // namespace tinfold::import
