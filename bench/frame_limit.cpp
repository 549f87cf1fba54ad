// The floor a window's frame stands on: frames of one full-screen textured quad (and of
// a bare clear) drawn and swapped through the game's own window and graphics, timed as
// the game times its frames. Run it where the game runs (same display, renderer and
// cores) and set the game's frames beside it.
// usage: frame_limit WIDTH HEIGHT [FRAMES]
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "app/frame_stats.hpp"
#include "platform/sdl/gl.hpp"
#include "platform/sdl/gl_graphics.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

using tinfold::app::FrameStats;
using Steady = std::chrono::steady_clock;

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int Whole(const char* text, int fallback) {
  int value = 0;
  const std::string s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  namespace sdl = tinfold::platform::sdl;
  namespace platform = tinfold::platform;
  if (argc < 3) {
    std::cerr << "usage: frame_limit WIDTH HEIGHT [FRAMES]\n";
    return 2;
  }
  sdl::WindowOptions options;
  options.Width = Whole(argv[1], 1080);
  options.Height = Whole(argv[2], 1920);
  const int frames = argc > 3 ? Whole(argv[3], 600) : 600;
  auto window = sdl::SdlWindow::Create(options);
  if (!window) {
    std::cerr << "frame_limit: " << window.error().Message << '\n';
    return 1;
  }
  auto graphics = sdl::GlGraphics::Create((*window)->IsGles(), nullptr);
  if (!graphics) {
    std::cerr << "frame_limit: " << graphics.error().Message << '\n';
    return 1;
  }
  auto& gl = **graphics;
  const auto size = (*window)->ScreenSize();
  const int w = static_cast<int>(size.X), h = static_cast<int>(size.Y);
  gl.SetScreenSize(w, h);
  // A texel per pixel with varied content, so nothing is cheaper than a picture.
  std::vector<std::uint8_t> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    texels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
  }
  for (std::size_t i = 3; i < texels.size(); i += 4) texels[i] = 255;
  auto texture = gl.CreateTexture(w, h, platform::TextureFormat::Rgba8, texels);
  if (!texture) {
    std::cerr << "frame_limit: " << texture.error().Message << '\n';
    return 1;
  }
  platform::Material material(platform::shaders::Sprite);
  material.SetTexture("_MainTex", *texture);

  // A picture of 440 × 440 cells in 48 colours, half of them painted, for the picture's
  // own shader at 40 pixels a cell (the zoom-in's size on a phone's screen).
  constexpr int Cells = 440;
  std::vector<std::uint8_t> indexes(Cells * Cells), process(Cells * Cells), palette(256 * 3);
  for (int i = 0; i < Cells * Cells; ++i) {
    indexes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i / 7 + i / Cells / 5) % 48);
    process[static_cast<std::size_t>(i)] = (i / 3 + i / Cells) % 2 ? 255 : 0;
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<std::uint8_t>(i * 37);
  }
  auto indexTexture = gl.CreateTexture(Cells, Cells, platform::TextureFormat::Red8, indexes);
  auto paletteTexture = gl.CreateTexture(256, 1, platform::TextureFormat::Rgb8, palette);
  auto processTexture = gl.CreateTexture(Cells, Cells, platform::TextureFormat::Alpha8, process);
  if (!indexTexture || !paletteTexture || !processTexture) {
    std::cerr << "frame_limit: the picture's textures could not be made\n";
    return 1;
  }
  platform::Material picture(platform::shaders::Picture);
  picture.SetTexture("_MainTex", *indexTexture)
      .SetTexture("_Palette", *paletteTexture)
      .SetTexture("_Process", *processTexture)
      .SetFloat("_PaintedAlpha", 1);
  const float cellPixels = 40;
  const float shown = static_cast<float>(Cells) * cellPixels;

  // 0: a bare clear; 1: the quad blended, as every quad of the screens is drawn; 2: the
  // quad with blending off, as an opaque one can be; 3: the picture's shader over the
  // screen (blended: its open cells are see-through in paint mode).
  for (const int variant : {0, 1, 2, 3}) {
    const bool quad = variant == 1 || variant == 2;
    if (variant == 2) glDisable(GL_BLEND);
    FrameStats stats;
    for (int i = 0; i < frames + 30 && !(*window)->QuitRequested(); ++i) {
      const auto start = Steady::now();
      const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
      const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
      (*window)->PumpEvents(i / 60.0);
      gl.SetTarget(nullptr);
      gl.Clear({0.97f, 0.96f, 0.94f, 1});
      if (quad) {
        platform::Quad q;
        q.Local = {0, 0, size.X, size.Y};
        q.Tint = {1, 1, 1, 1};
        gl.Draw(material, q);
      }
      if (variant == 3) {
        platform::Quad q;
        q.Local = {0, 0, shown, shown};
        // The middle of the picture; it moves a pixel a frame, as a slow pan does.
        q.Transform = platform::Transform2D::Translate(
            -shown * 0.5f + size.X * 0.5f + static_cast<float>(i % 40), -shown * 0.5f);
        q.Tint = {1, 1, 1, 0.6f};
        gl.Draw(picture, q);
      }
      gl.Flush();
      const auto drawn = Steady::now();
      (*window)->Swap();
      const auto end = Steady::now();
      FrameStats::Sample sample;
      sample.Whole = std::chrono::duration<double>(end - start).count();
      sample.MainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
      sample.ProcessCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu;
      sample.Split.Draw = std::chrono::duration<double>(drawn - start).count();
      sample.Split.Swap = std::chrono::duration<double>(end - drawn).count();
      sample.DrawCalls = gl.TakeDrawCallCount();
      // The first frames warm the driver up.
      if (i >= 30) stats.Add(sample);
    }
    glEnable(GL_BLEND);
    const char* names[] = {"clear alone ", "one full-screen quad ", "one opaque full-screen quad ",
                           "the picture's shader over the screen "};
    std::cout << names[variant] << w << "x" << h << ": " << stats.Text() << '\n';
  }
  return 0;
}
