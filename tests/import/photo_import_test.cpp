#include "import/photo_import.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "codec/jpeg_fixture.hpp"
#include "codec/png_encoder.hpp"
#include "import/native_service.hpp"
#include "picture/binary_reader.hpp"
#include "picture/paint_data.hpp"

namespace tinfold::import {
namespace {

using imageutil::RgbImage;

// A photo whose colour changes smoothly, so every quantizer level has work to do.
RgbImage Gradient(int width, int height) {
  // The buffer gets its full size up front because the loop writes by index.
  RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto* p = &image.Pixels[(std::size_t(y) * width + x) * 3];
      // Multiplying before the integer division keeps the fraction; x / width alone would be 0
      // everywhere. At width 300 the last column gives 299 × 255 / 300 = 254, so the value fits a
      // byte.
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((x + y) * 127 / (width + height));
    }
  }
  return image;
}

// A flat grey PNG of any size: small to store, as large as it says once decoded.
std::vector<std::uint8_t> GreyPng(int width, int height) {
  std::vector<std::uint8_t> grey(std::size_t(width) * height, 128);
  return *codec::EncodePng(grey, width, height, 1);
}

TEST(PhotoImport, SizeLevelsOfAPhotoAreItsScaledCellCounts) {
  struct Case {
    int Width, Height;
    std::array<std::pair<int, int>, 4> Sizes;
  };
  // Each level aims at a cell count, the square of 128, 256, 320 or 440, keeps the photo's
  // proportions and rounds both sides down. For 4000 × 3000 at the first level, √(16384 /
  // 12000000) × 4000 ≈ 147.8 gives 147, and × 3000 ≈ 110.9 gives 110.
  const Case cases[] = {
      {4000, 3000, {{{147, 110}, {295, 221}, {369, 277}, {508, 381}}}},
      // smaller than the two largest levels: enlarged for them
      {256, 256, {{{128, 128}, {256, 256}, {320, 320}, {440, 440}}}},
      {3000, 4000, {{{110, 147}, {221, 295}, {277, 369}, {381, 508}}}},
  };
  for (const auto& c : cases) {
    auto sizes = ImportSizes(c.Width, c.Height);
    for (int i = 0; i < LevelCount; ++i) {
      EXPECT_EQ(sizes[i].Width, c.Sizes[i].first) << c.Width << "x" << c.Height << " level " << i;
      EXPECT_EQ(sizes[i].Height, c.Sizes[i].second) << c.Width << "x" << c.Height << " level " << i;
    }
  }
}

TEST(PhotoImport, DecodingTurnsThePhotoUprightAndRefusesSmallOnes) {
  auto png = codec::EncodePng(Gradient(400, 300));
  ASSERT_TRUE(png.has_value());
  auto turned = DecodePhoto(*png, 90);
  ASSERT_TRUE(turned.has_value());
  EXPECT_EQ(turned->Width(), 300);
  EXPECT_EQ(turned->Height(), 400);
  EXPECT_TRUE(turned->Loaded());
  EXPECT_TRUE(turned->Preview.Pixels.empty());  // only made when asked for

  auto narrow = codec::EncodePng(Gradient(255, 4000));
  ASSERT_TRUE(narrow.has_value());
  auto refused = DecodePhoto(*narrow, 0);
  ASSERT_TRUE(refused.has_value());  // still shown as the preview
  EXPECT_FALSE(refused->Loaded());

  const std::uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_FALSE(DecodePhoto(text, 0).has_value());
}

TEST(PhotoImport, APhotoNeedsAtLeast256PixelsEachWay) {
  struct Case {
    int Width, Height, Rotate;
    bool Loaded;
  };
  for (auto c : {Case{256, 256, 0, true}, Case{256, 4000, 0, true}, Case{255, 256, 0, false},
                 Case{256, 255, 0, false}, Case{4000, 255, 0, false}, Case{255, 4000, 90, false}}) {
    auto photo = DecodePhoto(GreyPng(c.Width, c.Height), c.Rotate);
    ASSERT_TRUE(photo.has_value()) << c.Width << "x" << c.Height;
    EXPECT_EQ(photo->Loaded(), c.Loaded) << c.Width << "x" << c.Height;
  }
}

TEST(PhotoImport, APhoneJpegWithOrientationSixIsAnalysedUpright) {
  // Stored 4000 × 3000 with the tag "turn a quarter clockwise".
  auto jpeg =
      codec::testing::JpegWithExif(codec::testing::QuadrantPixels(4000, 3000), 4000, 3000, 6);
  ASSERT_FALSE(jpeg.empty());
  EXPECT_EQ(NativeService::OrientationPhoto(jpeg), 90);
  auto photo = DecodePhoto(jpeg, NativeService::OrientationPhoto(jpeg), {.MakePreview = true});
  ASSERT_TRUE(photo.has_value());
  EXPECT_EQ(photo->Width(), 3000);
  EXPECT_EQ(photo->Height(), 4000);
  EXPECT_EQ(ImportSizes(photo->Width(), photo->Height())[3].Width, 381);
  // The stored top-left quadrant (red) is now the top-right corner; rows run bottom-up.
  const auto grid = photo->Upright();
  const auto* topRight = grid.Origin + 2999 * grid.XStep + 3999 * grid.YStep;
  EXPECT_GT(topRight[0], 200);
  EXPECT_LT(topRight[1], 60);
  // The preview is upright too, fitted into the preview's square.
  EXPECT_EQ(photo->Preview.Width, 1536);
  EXPECT_EQ(photo->Preview.Height, PreviewSide);
  const auto* previewTopRight = &photo->Preview.Pixels[photo->Preview.Pixels.size() - 3];
  EXPECT_GT(previewTopRight[0], 200);
  EXPECT_LT(previewTopRight[1], 60);
}

// Photos that must not become pictures: over the pixel limit, or not decoding whole.
TEST(PhotoImport, DamagedAndOversizedPhotosAreRefused) {
  const auto jpeg = codec::testing::EncodeJpeg(codec::testing::QuadrantPixels(512, 384), 512, 384);
  std::size_t scan = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
  }
  ASSERT_GT(scan, 0u);
  auto cutAt = [&](std::size_t size) {
    return std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + size);
  };
  // An end-of-image marker halfway through the scan: the data stops early too.
  auto endedEarly = jpeg;
  endedEarly[scan + (jpeg.size() - scan) / 2] = 0xFF;
  endedEarly[scan + (jpeg.size() - scan) / 2 + 1] = 0xD9;
  auto png = *codec::EncodePng(Gradient(400, 300));

  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
  };
  const Case cases[] = {
      {"JPEG cut halfway through its scan", cutAt(scan + (jpeg.size() - scan) / 2)},
      {"JPEG cut just after its scan starts", cutAt(scan + 40)},
      {"JPEG whose scan ends early", endedEarly},
      {"PNG cut in its image data", std::vector<std::uint8_t>(png.begin(), png.end() - 200)},
      {"PNG of 4097 x 4096, one row over the limit", GreyPng(4097, 4096)},
  };
  ASSERT_TRUE(DecodePhoto(jpeg, 0).has_value());  // the whole JPEG imports
  for (const Case& c : cases) {
    auto photo = DecodePhoto(c.Bytes, 90);
    EXPECT_FALSE(photo.has_value()) << c.Name;
  }
}

// Smooth colours with grain from a fixed formula (no library's random distribution), so
// the same photo comes out everywhere.
RgbImage GrainyPhoto(int width, int height) {
  RgbImage image = Gradient(width, height);
  std::uint32_t state = 12345;
  for (auto& byte : image.Pixels) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(std::clamp(byte + int(state >> 28) - 8, 0, 255));
  }
  return image;
}

std::uint64_t Fnv1a(std::uint64_t hash, const RgbImage& image) {
  auto add = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (int v : {image.Width, image.Height}) {
    for (int k = 0; k < 4; ++k) add(static_cast<std::uint8_t>(v >> (8 * k)));
  }
  for (std::uint8_t byte : image.Pixels) add(byte);
  return hash;
}

// The sixteen variants of one photo in each orientation, against hashes recorded from the
// import as it was when it turned a copy of the photo before scaling: reading the photo
// through the turn, and any faster quantizer, must keep every byte.
TEST(PhotoImport, TheVariantsOfAPhotoKeepTheirBytes) {
  const auto png = *codec::EncodePng(GrainyPhoto(620, 470));
  struct Case {
    int Rotate;
    std::uint64_t Hash;
  };
  const Case cases[] = {{0, 0x42f731e091290973ull},
                        {90, 0xc7aab38f85bca705ull},
                        {180, 0x36435e4bdcd1ba01ull},
                        {270, 0xd7585b754ceb845eull}};
  for (const Case& c : cases) {
    auto photo = DecodePhoto(png, c.Rotate);
    ASSERT_TRUE(photo.has_value());
    const auto sizes = ImportSizes(photo->Width(), photo->Height());
    std::uint64_t hash = 14695981039346656037ull;
    std::atomic<int> progress{0};
    for (const auto& size : sizes) {
      for (const RgbImage& variant : AnalyzeLevel(*photo, size, progress, {})) {
        hash = Fnv1a(hash, variant);
      }
    }
    EXPECT_EQ(progress.load(), VariantCount);
    EXPECT_EQ(hash, c.Hash) << "turned " << c.Rotate << ": 0x" << std::hex << hash;
  }
}

TEST(PhotoImport, EachColourLevelKeepsAtMostItsColoursAndCountsProgress) {
  const UprightPhoto photo{Gradient(300, 300)};
  const auto size = ImportSizes(300, 300)[0];
  std::atomic<int> progress{0};
  auto variants = AnalyzeLevel(photo, size, progress, {});
  EXPECT_EQ(progress.load(), 4);
  const int limits[LevelCount] = {8, 16, 24, 32};
  for (int c = 0; c < LevelCount; ++c) {
    ASSERT_EQ(variants[c].Width, size.Width);
    auto picture = MakeImportedPicture(variants[c]);
    ASSERT_TRUE(picture.has_value());
    EXPECT_LE(picture->Colors, limits[c]);
    EXPECT_GT(picture->Colors, limits[c] / 2);
  }
}

TEST(PhotoImport, ACancelledAnalysisStopsBeforeItsNextVariant) {
  platform::CancellationSource source;
  source.Cancel();
  std::atomic<int> progress{0};
  auto variants = AnalyzeLevel(UprightPhoto{Gradient(300, 300)}, ImportSizes(300, 300)[0], progress,
                               source.Token());
  EXPECT_EQ(progress.load(), 0);
  EXPECT_TRUE(variants[0].Pixels.empty());
}

TEST(PhotoImport, TheRecordHoldsTheColoursUsedInOrderOfFirstAppearance) {
  // Seven colours, as a variant whose palette limit was eight.
  RgbImage variant{7, 2, {}};
  for (int i = 0; i < 14; ++i) {
    // k runs 0, 3, 6, 2, 5, 1, 4 and then repeats, so the first row holds all seven colours and
    // the second row equals the first.
    int k = (i * 3) % 7;
    variant.Pixels.insert(variant.Pixels.end(),
                          {std::uint8_t(k * 30), std::uint8_t(200 - k * 20), std::uint8_t(k * 5)});
  }
  auto picture = MakeImportedPicture(variant);
  ASSERT_TRUE(picture.has_value());
  // The count is of colours used, 7, not of the limit of 8.
  EXPECT_EQ(picture->Colors, 7);
  picture::BinaryReader reader(picture->Record);
  auto data = picture::PaintData::FromBinaryReader(reader);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->Palette.size(), 7u);
  EXPECT_EQ(data->Width, 7);
  EXPECT_EQ(data->Height, 2);
  EXPECT_EQ(data->Indexs[0], 0);  // the first pixel's colour is number 0
  // The second pixel has k = 3 yet gets number 1, so numbers follow appearance and not the colour
  // value.
  EXPECT_EQ(data->Indexs[1], 1);
  EXPECT_EQ(data->Indexs[7], data->Indexs[0]);  // (7 * 3) % 7 == 0 again
}

}  // namespace
}  // namespace tinfold::import
