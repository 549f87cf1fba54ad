// The game scene whole, on the headless platform and a recording screen of 1080 × 1920
// (so the figures leave the GL driver out): the frame that carries a tap on a 440 × 440
// picture, from the finger's release to the drawn frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "game/view/game_scene_fixture.hpp"

namespace tinfold::game::view {
namespace {

// The lower left quarter is one region of colour 0 round a dot of colour 1 every fourth
// cell (about 48,000 cells); the rest is in bands of 46 other colours.
picture::PaintData LargePicture() {
  picture::PaintData p;
  p.Width = 440;
  p.Height = 440;
  for (int c = 0; c < 48; ++c) {
    p.Palette.push_back({static_cast<float>(c) / 48.0f, 0.6f, 0.4f, 1});
  }
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < 440; ++x) {
      int ix = 2 + (x / 9 + y / 13) % 46;
      if (x < 220 && y < 220) ix = (x % 4 == 0 && y % 4 == 0) ? 1 : 0;
      p.Indexs.push_back(static_cast<std::uint8_t>(ix));
    }
  }
  return p;
}

struct Scene final : testing::GameSceneFixture {
  void TestBody() override {}
};

// `aids`: the open cells of the shown colour marked (while it has any) and the hint's
// rings (20 of them) on screen while the tap lands; without them nothing is marked.
void TapFrame(benchmark::State& state, picture::Int2 a, picture::Int2 b, bool aids) {
  Scene f;
  f.harness.Put("gamedata.bytes", content::testing::ContainerBytes({LargePicture()}));
  f.gameService.Data.Pictures.Set("first", content::Picture{440, 440, 48, 3, false, 220, 220});
  f.remote.RemoteConfig.GiftPercent = 0;  // no chest: every tap is the same work
  GameScene& scene = f.Open("first");
  f.Seconds(1.5);
  scene.Picture()->State().ZoomInAnimation({static_cast<float>(a.X), static_cast<float>(a.Y)});
  f.Seconds(1.0);
  auto& data = *scene.Controller()->PaintData;
  PaintView& view = *scene.Picture();
  if (!aids) {
    scene.Hud()->OnColorShown = nullptr;
    view.SetMarkedColor(-1);
  }
  int painted = 0, rings = 0, missed = 0;
  bool second = false;
  for (auto _ : state) {
    state.PauseTiming();
    // Both runs alike but for the hint: twenty open cells for its rings, the zoom back
    // to the cell (the labels rebuilt), then every cell open again for the tap.
    std::fill(data.Process->begin(), data.Process->end(), 255);
    for (int i = 0; i < 20; ++i) (*data.Process)[static_cast<std::size_t>(i * 9601)] = 0;
    if (aids) view.ShowHint();
    const picture::Int2 next = second ? b : a;
    view.State().ZoomInAnimation({static_cast<float>(next.X), static_cast<float>(next.Y)});
    f.Seconds(0.5);
    std::fill(data.Process->begin(), data.Process->end(), 0);
    // Two cells in turn, far enough apart that no tap is the second of a double tap.
    const picture::Int2 cell = second ? b : a;
    second = !second;
    const ui::Vec2 at = f.CellOnScreen(cell.X, cell.Y);
    f.input.PointerDown(0, at);
    f.Frame();
    f.graphics.Draws.clear();
    f.input.PointerUp(0, at);
    state.ResumeTiming();
    f.Frame();
    f.stage.Draw();
    state.PauseTiming();
    painted = scene.Controller()->GameViewModel.PaintedCount;
    if (aids) {
      rings = static_cast<int>(view.HintRingsShown().size());
      if (!view.HintShowing()) ++missed;
    }
    f.Seconds(0.6);
    state.ResumeTiming();
  }
  state.counters["painted"] = painted;
  if (aids) state.counters["rings"] = rings;
  // Taps at which the marking or the hint was not on: must stay 0.
  if (aids) state.counters["missed"] = missed;
}

// Both cells lie in the large region: the fill walks about 48,000 cells.
void BM_TapFrameLargeFill(benchmark::State& state) {
  TapFrame(state, {201, 201}, {203, 202}, state.range(0) != 0);
}
BENCHMARK(BM_TapFrameLargeFill)->ArgName("aids")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Cells of the bands: a fill of some tens of cells.
void BM_TapFrameSmallFill(benchmark::State& state) {
  TapFrame(state, {300, 300}, {302, 301}, state.range(0) != 0);
}
BENCHMARK(BM_TapFrameSmallFill)->ArgName("aids")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tinfold::game::view

BENCHMARK_MAIN();
