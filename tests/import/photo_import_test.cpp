/*
 * Takes synthetic photos through the steps of an import: the sizes offered for a photo, decoding
 * with the turn to upright, the analysis of one size level into a variant for each colour level,
 * and the binary record made from a variant. The analysis reports through an atomic counter owned
 * by the caller and stops on a cancellation token. Each step is called directly here, without a
 * scene.
 */
#include "import/photo_import.hpp"

#include <gtest/gtest.h>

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
  EXPECT_EQ(turned->Image.Width, 300);
  EXPECT_EQ(turned->Image.Height, 400);
  EXPECT_TRUE(turned->Loaded());

  // The short side decides, not the area: 255 × 4000 has far more pixels than the 400 × 300 photo
  // accepted above.
  auto narrow = codec::EncodePng(Gradient(255, 4000));
  ASSERT_TRUE(narrow.has_value());
  auto refused = DecodePhoto(*narrow, 0);
  ASSERT_TRUE(refused.has_value());  // still shown as the preview
  EXPECT_FALSE(refused->Loaded());

  const std::uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
  // Bytes that are no image give no value at all, unlike a photo that is too small, which has a
  // value but is not Loaded().
  EXPECT_FALSE(DecodePhoto(text, 0).has_value());
}

TEST(PhotoImport, APhoneJpegWithOrientationSixIsAnalysedUpright) {
  // Stored 4000 × 3000 with the tag "turn a quarter clockwise".
  auto jpeg =
      codec::testing::JpegWithExif(codec::testing::QuadrantPixels(4000, 3000), 4000, 3000, 6);
  ASSERT_FALSE(jpeg.empty());
  // The tag is turned into degrees here, and DecodePhoto applies them; neither call does both.
  EXPECT_EQ(NativeService::OrientationPhoto(jpeg), 90);
  auto photo = DecodePhoto(jpeg, NativeService::OrientationPhoto(jpeg));
  ASSERT_TRUE(photo.has_value());
  EXPECT_EQ(photo->Image.Width, 3000);
  EXPECT_EQ(photo->Image.Height, 4000);
  // 381 is the largest level's width for an upright 3000 × 4000 photo. Sizes taken from the
  // stored, unturned image would give 508.
  EXPECT_EQ(ImportSizes(photo->Image.Width, photo->Image.Height)[3].Width, 381);
  // The stored top-left quadrant (red) is now the top-right corner; rows run bottom-up.
  const auto* topRight = &photo->Image.Pixels[(std::size_t(3999) * 3000 + 2999) * 3];
  // JPEG is lossy, so red is tested with wide margins instead of exact values.
  EXPECT_GT(topRight[0], 200);
  EXPECT_LT(topRight[1], 60);
}

TEST(PhotoImport, EachColourLevelKeepsAtMostItsColoursAndCountsProgress) {
  const RgbImage photo = Gradient(300, 300);
  const auto size = ImportSizes(300, 300)[0];
  std::atomic<int> progress{0};
  auto variants = AnalyzeLevel(photo, size, progress, {});
  // The counter rises by one for each finished variant, so one size level accounts for four steps.
  EXPECT_EQ(progress.load(), 4);
  for (int c = 0; c < LevelCount; ++c) {
    ASSERT_EQ(variants[c].Width, size.Width);
    auto picture = MakeImportedPicture(variants[c]);
    ASSERT_TRUE(picture.has_value());
    EXPECT_LE(picture->Colors, ColorLevel[c]);
    // The lower bound catches a quantizer that merges too much: with a limit of 8, between 5 and 8
    // colours pass.
    EXPECT_GT(picture->Colors, ColorLevel[c] / 2);
  }
}

TEST(PhotoImport, ACancelledAnalysisStopsBeforeItsNextVariant) {
  platform::CancellationSource source;
  // Cancelling before the call makes the outcome independent of timing: the very first variant
  // must already be skipped.
  source.Cancel();
  std::atomic<int> progress{0};
  auto variants =
      AnalyzeLevel(Gradient(300, 300), ImportSizes(300, 300)[0], progress, source.Token());
  EXPECT_EQ(progress.load(), 0);
  // The array still comes back after a cancel, with empty images in it, so callers must not take a
  // returned variant for a finished one.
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
