// What the shape shader draws, against the shared image the CPU makes of the same
// picture, and the finished screens drawn whole. Skipped where no GL context can be
// made. With TINFOLD_FINISHED_SHOTS set to a folder, the screens are also written there
// as PNGs to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "codec/png_encoder.hpp"
#include "finished/picture_material.hpp"
#include "finished/share_image.hpp"
#include "finished/view/finished_scenes.hpp"
#include "finished/view/shape_view.hpp"
#include "finished_harness.hpp"
#include "loading/game_services.hpp"
#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/text_renderer.hpp"
#include "popups/alert/alert_popup.hpp"
#include "popups/popup_helpers.hpp"
#include "popups/stage_opener.hpp"
#include "support/scene_services.hpp"
#include "ui/stage.hpp"
#include "util/display_service.hpp"

namespace tinfold::finished {
namespace {

using platform::sdl::GlGraphics;

// The window and the GL graphics are made once and shared by the whole suite through static
// pointers. Either step of the setup may fail; graphics then stays null and SetUp skips each test
// instead of failing it.
class FinishedRender : public ::testing::Test {
 protected:
  static constexpr int ScreenWidth = 540, ScreenHeight = 960;

  static void SetUpTestSuite() {
    // Must come before the window is created, because SDL picks its video driver when video
    // starts. The last argument overwrites a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::sdl::WindowOptions options;
    options.Headless = true;
    options.Width = ScreenWidth;
    options.Height = ScreenHeight;
    auto created = platform::sdl::SdlWindow::Create(options);
    if (!created) return;
    // Ownership moves to the static pointer, and TearDownTestSuite deletes it even if the graphics
    // below could not be made.
    window = created->release();
    auto text = platform::sdl::TextRenderer::Create(platform::sdl::FontFiles::Find());
    // Missing fonts are no reason to skip: the graphics are then made without a text renderer.
    auto gl = GlGraphics::Create(window->IsGles(), text ? std::move(*text) : nullptr);
    if (!gl) return;
    graphics = gl->release();
    graphics->SetScreenSize(ScreenWidth, ScreenHeight);
  }
  static void TearDownTestSuite() {
    // The reverse of the order of creation: the graphics' GL objects need the context of the
    // window, so the window goes last.
    delete graphics;
    graphics = nullptr;
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    if (!graphics) GTEST_SKIP() << "no GL context";
  }

  static inline platform::sdl::SdlWindow* window = nullptr;
  static inline GlGraphics* graphics = nullptr;
};

// Draws each shape mask through the shader into an offscreen target, renders the same picture on
// the CPU, and compares the two pixel by pixel.
TEST_F(FinishedRender, ShapeShaderDrawsWhatTheSharedImageShows) {
  // 32 × 16 cells at 64 pixels a cell: every pixel meets one texel of the 64 × 64 mask.
  auto view = ViewData::FromPaintData(testing::MakePicture(32, 16, 5));
  // The comparison needs both images to be of one size. If the shared image chose another cell
  // size, the 2048 × 1024 target below would no longer match it.
  ASSERT_EQ(ShareImage::CellPixels(32, 16), ShapeTextureSize);
  auto material = PictureMaterial::Create(*graphics, view, platform::shaders::PictureShape);
  ASSERT_TRUE(material) << material.error().Message;
  auto shapes = CreateShapeTextures(*graphics);
  ASSERT_TRUE(shapes);
  for (std::size_t i = 0; i < AllShapes.size(); ++i) {
    SCOPED_TRACE(std::string(ShapeName(AllShapes[i])));
    material->ApplyShape((*shapes)[i]);
    const int w = 32 * 64, h = 16 * 64;
    auto target = graphics->CreateRenderTarget(w, h);
    ASSERT_TRUE(target);
    graphics->SetTarget(*target);
    graphics->Clear({0, 0, 0, 0});
    platform::Quad quad;
    quad.Local = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    // Target pixels run y down; the quad's v = 0 (row 0) is drawn at its bottom.
    graphics->Draw(material->Material, quad);
    // Flushed while the offscreen target is still set, so the quad lands there and not on the
    // screen.
    graphics->Flush();
    graphics->SetTarget(nullptr);
    auto drawn = (*target)->ColorTexture()->ReadBack();
    auto expected = ShareImage::Render(view, view.Palette, AllShapes[i]);
    ASSERT_TRUE(expected);
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(w) * h * 4);
    int worst = 0;
    // The read-back has four bytes a pixel and the shared image three, so pixel 10 starts at byte
    // 40 in one and 30 in the other. Alpha is not compared. Keeping the largest difference gives
    // one failure a shape rather than one for each pixel.
    for (std::size_t p = 0; p < static_cast<std::size_t>(w) * h; ++p) {
      for (int c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(drawn[4 * p + c] - expected->Pixels[3 * p + c]));
      }
    }
    // One step of 255 is allowed for rounding that differs between the GPU and the CPU.
    EXPECT_LE(worst, 1);
  }
}

// The scenes on the real graphics, with the services of a test.
TEST_F(FinishedRender, ScreensDrawWhole) {
  platform::ManualScheduler scheduler;
  platform::InputState input;
  ui::Stage stage(scheduler, graphics, &input, {ScreenWidth, ScreenHeight});
  platform::PooledTaskRunner runner(2);
  platform::MemoryFileSystem fs(runner);
  platform::FakeWebClient web(runner);
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  testing::FakeShareTarget share(runner);
  FinishedPlatform finishedPlatform{fs, runner, clock, graphics, &share};
  popups::StageOpener opener(stage.Scenes(), nullptr);
  content::ServiceHub hub;
  RegisterFinishedScenes(opener, hub, finishedPlatform);
  popups::RegisterAlertPopup(opener);
  opener.Register("Lobby", [](ui::Scene&) {});
  auto& scenes = stage.Scenes();
  auto& services = testsupport::ServicesObject(scenes);
  services.Files = std::make_unique<content::FileHelpers>(fs, web, "file:///packaged/");
  auto game = std::make_shared<content::GameService>(*services.Files);
  testing::LogCapture quiet;
  testsupport::AddServices(
      services.Services, game, std::make_shared<content::PlayerService>(prefs, clock),
      std::make_shared<content::RemoteDataService>(prefs, *services.Files, nullptr),
      std::make_shared<content::DisplayService>());
  // Done after the services are added and before the first screen is opened, since the screens get
  // their services from this hub.
  hub.Set(*services.Handed());
  auto picture = testing::MakePicture(48, 40, 6);
  // Size and colour count repeat those of the generated picture and must be changed together with
  // it.
  game->Data.Pictures.Set("cat", content::Picture{48, 40, 6, 2, false, 0, 0});
  fs.Files()["gamedata.bytes"] = testing::ContainerBytes({picture});
  content::PictureSave save;
  // 725 seconds are 12 minutes and 5 seconds.
  save.Time = 725;
  game->Save.Pictures.Set("cat", save);

  // Null when the variable is not set; the screens are then drawn and read back but not written.
  const char* shots = std::getenv("TINFOLD_FINISHED_SHOTS");
  // Advances game time in steps of 1/60 s and draws once at the end, so a shot shows the last
  // state only. The short real sleep gives the worker threads time to deliver: frames(0.5) is
  // about 30 steps and at least 9 ms of real time.
  auto frames = [&](double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      runner.Queue().Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      scheduler.Tick(1.0 / 60);
      input.NextFrame(scheduler.Time());
    }
    graphics->SetScreenSize(ScreenWidth, ScreenHeight);
    graphics->SetTarget(nullptr);
    graphics->Clear({0.97f, 0.96f, 0.94f, 1});
    stage.Draw();
    graphics->Flush();
  };
  // A failed ASSERT in this lambda leaves only the lambda; the test is marked as failed but goes
  // on to the next screen.
  auto shot = [&](const std::string& name) {
    auto pixels = graphics->ReadScreen();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(ScreenWidth) * ScreenHeight * 4);
    if (!shots) return;
    auto png = codec::EncodePng(pixels, ScreenWidth, ScreenHeight, 4);
    ASSERT_TRUE(png);
    // The stream creates the file but no folder, so the folder must exist beforehand.
    std::ofstream(std::string(shots) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()),
               static_cast<std::streamsize>(png->size()));
  };
  auto load = [&](screens::Parameters params) { ASSERT_TRUE(opener.Open(std::move(params))); };

  load(screens::CompletedParameters{"cat"});
  frames(0.5);
  shot("completed");
  opener.Open(screens::AlertParameters{"Hi", "", {}});
  frames(0.2);
  shot("completed-alert");
  popups::PopupHelpers::Close(scenes);
  frames(0.1);
  load(screens::ShapeParameters{"cat"});
  frames(0.5);
  shot("shape");
  auto* shapeView = scenes.FindScene("Shape")->FindObject("Shape")->GetComponent<ShapeView>();
  // Both indexes count from 0, so this picks the fifth shape and then opens the picker for the
  // colour labelled 3. The shape is seen without the popup in the later "shape-heart" shot.
  shapeView->Controller()->OnShapeClick(4);
  shapeView->Controller()->OnNumberClick(2);
  frames(0.2);
  shot("color-picker");
  popups::PopupHelpers::Close(scenes);
  frames(0.1);
  shot("shape-heart");
  opener.Open(screens::AlertParameters{"OPP!", "The photo could not be read.", {}});
  frames(0.2);
  shot("alert");
  popups::PopupHelpers::Close(scenes);
  // The next four shots fall about 0.2, 4.2, 12.65 and 13.05 seconds after the load. No click is
  // sent, so what changes between them comes from time alone.
  load(screens::WinParameters{"cat"});
  frames(0.2);
  shot("win-reveal");
  frames(4);
  shot("win-continue");
  frames(8.45);
  shot("win-fit");
  frames(0.4);
  shot("win-ended");
  opener.Open(screens::AlertParameters{"Hi", "", {}});
  frames(0.2);
  shot("win-alert");
  popups::PopupHelpers::Close(scenes);
  // Two calls rather than one of 1.2 s, because each call draws once: the screen is drawn just
  // after the alert closes and again 1.15 s later.
  frames(0.05);
  frames(1.15);
  shot("win-end");
  popups::PopupHelpers::Close(scenes);
  frames(0.1);
  shot("win-closed");
}

}  // namespace
}  // namespace tinfold::finished
