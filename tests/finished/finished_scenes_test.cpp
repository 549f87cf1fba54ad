#include <gtest/gtest.h>

#include "content/display_service.hpp"
#include "content/loading/game_services.hpp"
#include "finished/scene/completed_view.hpp"
#include "finished/scene/finished_scenes.hpp"
#include "finished/scene/picture_area.hpp"
#include "finished/scene/popup_views.hpp"
#include "finished/scene/shape_view.hpp"
#include "finished/scene/win_view.hpp"
#include "finished_harness.hpp"
#include "popups/popup_helpers.hpp"
#include "ui/stage_fixture.hpp"

namespace tinfold::finished {
namespace {

using popups::PopupHelpers;
using testing::MakePicture;

// The finished-picture scenes on a headless stage, with the services on their object.
struct FinishedScenes : tinfold::testing::StageFixture {
  platform::PooledTaskRunner runner{2};
  platform::MemoryFileSystem fs{runner};
  platform::FakeWebClient web{runner};
  platform::MemoryPreferences prefs;
  platform::VirtualClock clock;
  testing::FakeShareTarget share{runner};
  FinishedPlatform finishedPlatform{fs, runner, clock, &graphics, &share};
  content::GameServices* services = nullptr;
  content::GameService* game = nullptr;
  content::PlayerService* player = nullptr;
  content::RemoteDataService* remote = nullptr;
  picture::PaintData picture = MakePicture(30, 20, 4);

  void SetUp() override {
    auto& scenes = stage.Scenes();
    RegisterFinishedScenes(scenes, finishedPlatform);
    scenes.Register("Lobby", [](ui::Scene&) {});
    scenes.Register("Loading", [](ui::Scene&) {});
    scenes.Register("Information", [](ui::Scene&) {});
    Open("Lobby", nullptr);
    auto& holder = scenes.Persistent().Root().CreateChild("GameServices");
    holder.AddTag(popups::Constants::ServicesTag);
    services = &holder.AddComponent<content::GameServices>();
    services->Files = std::make_unique<content::FileHelpers>(fs, web, "file:///packaged/");
    auto g = std::make_shared<content::GameService>(*services->Files);
    auto p = std::make_shared<content::PlayerService>(prefs, clock);
    testing::LogCapture quiet;
    auto r = std::make_shared<content::RemoteDataService>(prefs, *services->Files, nullptr);
    game = g.get();
    player = p.get();
    remote = r.get();
    (void)services->Services.AddService(g);
    (void)services->Services.AddService(p);
    (void)services->Services.AddService(r);
    (void)services->Services.AddService(std::make_shared<content::DisplayService>());
    Run(0.1);

    content::Picture entry{picture.Width, picture.Height, 4, 2, false, 0, 0};
    game->Data.Pictures.Set("cat", entry);
    fs.Files()["gamedata.bytes"] = testing::ContainerBytes({picture});
    content::PictureSave save;
    save.Time = 3723;
    game->Save.Pictures.Set("cat", save);
  }
  // Frames of game time, with the main queue drained before each.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += FrameTime) {
      runner.Queue().Drain();
      Frame();
    }
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      runner.Queue().Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      Frame();
    }
    return done();
  }
  template <class View>
  View* Find(const char* scene) {
    auto* s = stage.Scenes().FindScene(scene);
    if (!s) return nullptr;
    auto* object = s->FindObject(scene);
    return object ? object->GetComponent<View>() : nullptr;
  }
  template <class T>
  void Load(const char* scene, T params) {
    ASSERT_TRUE(PopupHelpers::LoadWith<T>(stage.Scenes(), scene, [&](T& p) { p = params; }));
    Frame();
  }
};

TEST_F(FinishedScenes, CompletedShowsThePictureAndTogglesTheLike) {
  remote->SocialData.PictureSocial.Set("cat", content::PictureSocial{9, 0, 0, 0});
  Load("Completed", popups::CompletedParameters{"cat"});
  auto* view = Find<CompletedView>("Completed");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return view->CellCountText()->Content == "600"; }));
  EXPECT_EQ(view->TimeText()->Content, "01:02:03");
  EXPECT_EQ(view->LikeText()->Content, "9");
  EXPECT_FLOAT_EQ(view->Area()->Zoom().Scale(), view->Area()->Zoom().ScaleMin());
  view->LikeToggle()->SetIsOn(true);
  EXPECT_EQ(view->LikeText()->Content, "10");
  EXPECT_TRUE(remote->DatabaseTmp.IsLiked("cat"));
}

TEST_F(FinishedScenes, WithoutParametersTheScreensStartOver) {
  stage.Scenes().LoadScene("Shape");
  Run(0.1);
  EXPECT_NE(stage.Scenes().FindScene("Loading"), nullptr);
}

TEST_F(FinishedScenes, ShapeRecoloursThroughTheColourPicker) {
  Load("Shape", popups::ShapeParameters{"cat"});
  auto* view = Find<ShapeView>("Shape");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return view->NumberButtons().size() == 4; }));
  EXPECT_EQ(view->NumberButtons()[3].Label->Content, "4");
  ASSERT_TRUE(view->Material());
  EXPECT_EQ(view->Material()->Material.Shader, platform::shaders::PictureShape);
  EXPECT_NE(view->Material()->Material.GetTexture("_Shape"), nullptr);

  view->Controller()->OnShapeClick(1);
  EXPECT_EQ(view->Material()->Material.GetTexture("_Shape")->ReadBack(),
            ShapeMask(ShapeKind::Circle, ShapeTextureSize));
  view->Controller()->OnNumberClick(0);
  Run(0.05);
  auto* picker = Find<ColorPickerView>("Color Picker");
  ASSERT_NE(picker, nullptr);
  picker->Controller()->SetCurrent({0.05f, 0.05f, 0.05f, 1});
  picker->Controller()->OnOkClick();
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Color Picker"), nullptr);
  EXPECT_EQ(view->NumberButtons()[0].Label->TextColor.R, 0.8f);  // a light label on dark
  EXPECT_EQ(view->Material()->Material.GetTexture("_Palette")->ReadBack()[0],
            picture::ChannelToByte(0.05f));
}

TEST_F(FinishedScenes, WinRevealsContinuesAndAsksForARating) {
  Load("Win", popups::WinParameters{"cat"});
  auto* view = Find<WinView>("Win");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !view->StatusText()->Content.empty(); }));
  EXPECT_EQ(view->StatusText()->Content, "Good job!");
  Run(0.5);  // the zoom-out
  EXPECT_FLOAT_EQ(view->Picture()->Rect().LocalScale.X, 600.0f / 30.0f);
  EXPECT_FALSE(view->ContinueButton()->ActiveSelf());
  Run(3);
  EXPECT_TRUE(view->ContinueButton()->ActiveSelf());
  view->Controller()->OnContinueClick();
  Run(1.0);
  EXPECT_FLOAT_EQ(view->Picture()->Rect().LocalScale.X, 1000.0f / 30.0f);
  auto* rate = Find<RateGameView>("Rate Game");
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(player->RateDate, "05/03/2021");
  graphics.Draws.clear();
  stage.Draw();
  int pictures = 0;
  for (const auto& d : graphics.Draws) {
    pictures += d.Material.Shader == platform::shaders::Picture;
  }
  EXPECT_EQ(pictures, 1) << "the picture stays under the popup";
  rate->Controller()->OnCloseClick();
  Run(0.05);
  EXPECT_EQ(stage.Scenes().FindScene("Rate Game"), nullptr);
}

}  // namespace
}  // namespace tinfold::finished
