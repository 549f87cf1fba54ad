// The time-lapse frames and their GIF, read back with giflib's own decoder.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "codec/gif_encoder.hpp"
#include "finished/replay_order.hpp"
#include "picture/paint_history.hpp"
#include "picture/paint_tools.hpp"
#include "picture/timelapse.hpp"

namespace tinfold {
namespace {

struct Reader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int length) {
  auto& r = *static_cast<Reader*>(gif->UserData);
  int n = static_cast<int>(std::min<std::size_t>(length, r.bytes->size() - r.at));
  std::memcpy(out, r.bytes->data() + r.at, static_cast<std::size_t>(n));
  r.at += static_cast<std::size_t>(n);
  return n;
}

// Every frame's delay, and the screen as it stands after the last frame.
struct Played {
  int Width = 0, Height = 0;
  std::vector<int> Delays;
  std::vector<std::vector<std::uint8_t>> Screens;  // palette index per pixel, after each frame
};

Played Play(const std::vector<std::uint8_t>& bytes) {
  Reader reader{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadBytes, &error);
  EXPECT_NE(gif, nullptr);
  Played played;
  if (!gif) return played;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  played.Width = gif->SWidth;
  played.Height = gif->SHeight;
  std::vector<std::uint8_t> screen(std::size_t(gif->SWidth) * gif->SHeight, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    played.Delays.push_back(control.DelayTime);
    const SavedImage& image = gif->SavedImages[i];
    const auto& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        auto p = image.RasterBits[y * d.Width + x];
        if (p != control.TransparentColor) screen[(d.Top + y) * gif->SWidth + d.Left + x] = p;
      }
    }
    played.Screens.push_back(screen);
  }
  DGifCloseFile(gif, &error);
  return played;
}

TEST(Timelapse, TheGifPaintsTheCellsInTheirOrderAndHoldsTheEnd) {
  // 3 × 2 cells of two colours, painted: the top row right to left, then the bottom row.
  const std::vector<picture::PaletteColor> palette{{1, 0, 0, 1}, {0, 0, 1, 1}};
  const std::vector<std::uint8_t> indices{0, 1, 0, 1, 0, 1};
  picture::PaintHistory history(3, 2);
  history.Record({5});
  history.Record({4});
  history.Record({3});
  history.Record({0, 1, 2});
  picture::TimelapseOptions options;
  options.Seconds = 0.6;
  options.FramesPerSecond = 10;
  options.MaxSide = 6;  // two pixels a cell
  auto t = picture::MakeTimelapse(3, 2, palette, indices, history.PaintOrder(), options);
  ASSERT_EQ(t.CellPixels, 2);
  codec::IndexedAnimation animation{t.Width, t.Height, t.Palette, t.Transparent, {}};
  for (const auto& f : t.Frames) {
    animation.Frames.push_back({f.X, f.Y, f.Width, f.Height, f.Pixels, f.DelayCentiseconds});
  }
  auto gif = codec::EncodeGif(animation);
  ASSERT_TRUE(gif.has_value()) << gif.error().Message;
  Played played = Play(*gif);
  ASSERT_EQ(played.Width, 6);
  ASSERT_EQ(played.Height, 4);
  ASSERT_EQ(played.Delays.size(), 6u);  // all grey, then one frame per 6 / 5 cells
  int total = 0;
  for (int d : played.Delays) total += d;
  EXPECT_EQ(total, 60 + 200);
  EXPECT_EQ(played.Delays.back(), 10 + 200);

  const std::uint8_t red = 0, blue = 1;
  auto pixel = [&](const std::vector<std::uint8_t>& s, int cellX, int cellY) {
    return s[std::size_t((1 - cellY) * 2) * 6 + cellX * 2];  // rows of cells from the bottom
  };
  EXPECT_NE(pixel(played.Screens[0], 2, 1), blue);  // at first every cell is grey
  EXPECT_EQ(pixel(played.Screens[1], 2, 1), blue);  // cell 5 first
  EXPECT_NE(pixel(played.Screens[1], 1, 1), red);
  const auto& end = played.Screens.back();
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(pixel(end, c % 3, c / 3), indices[c] == 0 ? red : blue) << c;
  }
}

// The share's GIF from a history recorded as the game records it: 8 s of frames at 10 a
// second (each painting the cells whose turn has come), then the finished picture for 2 s.
TEST(Timelapse, TheGameHistorysGifTakesEightSecondsAndHoldsTheEnd) {
  picture::PaintData data;
  data.Width = 30;
  data.Height = 20;
  data.Palette = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.95f, 0.85f, 0.4f, 1}};
  for (int c = 0; c < 600; ++c) {
    data.Indexs.push_back(static_cast<std::uint8_t>((c % 30 / 5 + c / 30 / 4) % 3));
  }
  data.Process = std::vector<std::uint8_t>(600, 0);
  picture::PaintHistory recorded(30, 20);
  picture::PaintTools tools(data);
  tools.RecordInto(&recorded);
  for (int y = 19; y >= 0; y -= 2) {  // bucket taps from the top, then what is left by colour
    for (int x = 0; x < 30; x += 3) {
      if (tools.CanPaint({x, y})) tools.Fill({x, y});
      recorded.EndAction();
    }
  }
  for (int c = 0; c < 3; ++c) {
    tools.ColorFill(c);
    recorded.EndAction();
  }
  auto file = picture::PaintHistory::Decode(recorded.Encode());
  ASSERT_TRUE(file.has_value());
  const auto view = finished::ViewData::FromPaintData(picture::PaintData(data));
  const auto order = finished::ReplayOrder::For(view, file);
  ASSERT_EQ(order.Order, recorded.PaintOrder());  // the game's order, not the fallback
  auto gif = finished::EncodeTimelapseGif(view, order.Order);
  ASSERT_TRUE(gif.has_value()) << gif.error().Message;

  const Played played = Play(*gif);
  ASSERT_EQ(played.Delays.size(), 80u);
  int total = 0;
  for (int d : played.Delays) total += d;
  EXPECT_EQ(total, 800 + 200);
  EXPECT_EQ(played.Delays.back(), 10 + 200);
  const int k = played.Width / 30;
  ASSERT_EQ(played.Height, 20 * k);
  // After frame i the cells whose place is below round(600 i / 79) are in colour.
  for (std::size_t i : {1u, 40u, 79u}) {
    const auto until = static_cast<std::uint32_t>(std::llround(600.0 * double(i) / 79));
    for (int c = 0; c < 600; ++c) {
      const int x = c % 30, y = c / 30;
      const auto pixel =
          played.Screens[i][std::size_t((19 - y) * k) * std::size_t(played.Width) + x * k];
      const bool inColour = pixel < 3;
      EXPECT_EQ(inColour, order.Order[c] < until) << "frame " << i << " cell " << c;
      if (inColour) {
        EXPECT_EQ(pixel, data.Indexs[c]);
      }
    }
  }
}

TEST(Timelapse, ALargePictureKeepsWholePixelsACellAndASmallFrame) {
  const std::vector<picture::PaletteColor> palette{{0.5f, 0.5f, 0.5f, 1}};
  const std::vector<std::uint8_t> indices(440 * 440, 0);
  auto history = picture::PaintHistory::ByColor(440, 440, indices);
  auto t = picture::MakeTimelapse(440, 440, palette, indices, history.PaintOrder());
  EXPECT_EQ(t.CellPixels, 2);
  EXPECT_EQ(t.Width, 880);
  EXPECT_LE(std::max(t.Width, t.Height), 2048);
}

TEST(Timelapse, TheEncoderRefusesAFrameOutsideTheAnimation) {
  codec::IndexedAnimation animation{4, 4, {{0, 0, 0}, {255, 255, 255}}, -1, {}};
  animation.Frames.push_back({2, 2, 3, 3, std::vector<std::uint8_t>(9, 1), 10});
  EXPECT_FALSE(codec::EncodeGif(animation).has_value());
  animation.Frames[0] = {0, 0, 2, 2, std::vector<std::uint8_t>(4, 2), 10};  // colour 2 missing
  EXPECT_FALSE(codec::EncodeGif(animation).has_value());
}

}  // namespace
}  // namespace tinfold
