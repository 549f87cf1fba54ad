// What the screen costs before the first frame: SDL_Init with a window and its GL
// context (offscreen driver, so it runs anywhere), and the shaders and fonts on top.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/sdl/text_renderer.hpp"

namespace {

using tinfold::platform::sdl::FontFiles;
using tinfold::platform::sdl::GlGraphics;
using tinfold::platform::sdl::SdlWindow;
using tinfold::platform::sdl::TextRenderer;
using tinfold::platform::sdl::WindowOptions;

WindowOptions Options() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.Headless = true;
  return options;
}

// SDL_Init + window + GL context, torn down again (SDL_Quit) each time.
void BM_SdlInitWindowContext(benchmark::State& state) {
  auto options = Options();
  for (auto _ : state) {
    auto window = SdlWindow::Create(options);
    if (!window) {
      state.SkipWithError(window.error().Message.c_str());
      return;
    }
    benchmark::DoNotOptimize(window);
  }
}
BENCHMARK(BM_SdlInitWindowContext)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same plus the shaders and the font lookup: everything before the first draw.
void BM_SdlWindowAndGraphics(benchmark::State& state) {
  auto options = Options();
  for (auto _ : state) {
    auto window = SdlWindow::Create(options);
    if (!window) {
      state.SkipWithError(window.error().Message.c_str());
      return;
    }
    auto text = TextRenderer::Create(FontFiles::Find());
    auto graphics = GlGraphics::Create((*window)->IsGles(), text ? std::move(*text) : nullptr);
    benchmark::DoNotOptimize(graphics);
  }
}
BENCHMARK(BM_SdlWindowAndGraphics)->Unit(benchmark::kMillisecond)->Iterations(20);

// A status line of the loading screen, measured and set as the toolkit does each
// time it changes.
void BM_StatusText(benchmark::State& state) {
  auto text = TextRenderer::Create(FontFiles::Find());
  if (!text) {
    state.SkipWithError(text.error().Message.c_str());
    return;
  }
  tinfold::platform::TextStyle style;
  style.Size = 47;
  int k = 0;
  for (auto _ : state) {
    auto line = "Decompressing " + std::to_string(++k % 213) + "/213";
    benchmark::DoNotOptimize((*text)->Measure(line, style));
    benchmark::DoNotOptimize((*text)->Render(line, style));
  }
}
BENCHMARK(BM_StatusText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
