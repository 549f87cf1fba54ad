/*
 * Tests how painted marks are stored and shown. Marks of 255 or 0 are packed to one bit per cell
 * and compressed by ProgressFile, and decoding must undo both steps for the right cell count. An
 * older layout with a header is read by LegacyProgressFile, which tolerates small differences in
 * that count. The image tests turn a picture and its marks into rows of RGB bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/binary_writer.hpp"
#include "picture/lz4_block.hpp"
#include "picture/math_helper.hpp"
#include "picture/progress_file.hpp"
#include "picture/progress_image.hpp"
#include "picture_fixture.hpp"

namespace tinfold::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MathHelper, PacksLeastSignificantBitFirstWithAlwaysOneLastByte) {
  // Nine values take 9 / 8 + 1 = 2 bytes. Bits 0 and 2 give 1 + 4 = 0x05, and value 8 becomes bit
  // 0 of the second byte.
  EXPECT_EQ(MathHelper::PackBools(Bytes{255, 0, 255, 0, 0, 0, 0, 0, 255}), (Bytes{0x05, 0x01}));
  // Any non-zero value counts as true, and a multiple of eight still gets its extra byte, which is
  // zero.
  EXPECT_EQ(MathHelper::PackBools(Bytes(8, 1)), (Bytes{0xFF, 0x00}));
  EXPECT_EQ(MathHelper::PackBools(Bytes{}), (Bytes{0x00}));
  // The second argument is the number of bits to leave off the end: 2 * 8 - 7 = 9 values. A
  // negative number asks for more than the bytes hold, so 8 + 2 = 10 in the third call.
  EXPECT_EQ(MathHelper::UnpackBools(Bytes{0x05, 0x01}, 7),
            (std::vector<bool>{true, false, true, false, false, false, false, false, true}));
  EXPECT_EQ(MathHelper::UnpackBools(Bytes{0xFF, 0x00}, 8), std::vector<bool>(8, true));
  // A short sequence asked for more values: the missing ones are false.
  EXPECT_EQ(
      MathHelper::UnpackBools(Bytes{0x03}, -2),
      (std::vector<bool>{true, true, false, false, false, false, false, false, false, false}));
  // 8 - 9 is below zero, and the result is empty.
  EXPECT_TRUE(MathHelper::UnpackBools(Bytes{0xFF}, 9).empty());
}

TEST(ProgressFile, RoundTripsEverySizeAroundTheByteEdges) {
  std::mt19937 random(3);
  // The range passes 0, 8, 16, 24 and 32, where the extra zero byte appears, along with the counts
  // on either side.
  for (std::size_t n = 0; n <= 33; ++n) {
    Bytes marks(n);
    for (auto& m : marks) m = random() % 2 ? 255 : 0;
    const Bytes file = ProgressFile::Encode(marks).value();
    const Bytes packed = DecompressBlock(file, n / 8 + 1).value();
    if (n % 8 == 0) {
      EXPECT_EQ(packed.back(), 0) << n;
    }
    EXPECT_EQ(ProgressFile::Decode(file, n).value(), marks) << n;
  }
}

TEST(ProgressFile, ThreeByThreeExample) {
  const Bytes file = ProgressFile::Encode(Bytes{255, 0, 255, 0, 0, 0, 0, 0, 255}).value();
  EXPECT_EQ(DecompressBlock(file, 2).value(), (Bytes{0x05, 0x01}));
  EXPECT_EQ(ProgressFile::Decode(file, 9).value(), (Bytes{255, 0, 255, 0, 0, 0, 0, 0, 255}));
}

TEST(ProgressFile, BadFilesLoadAsUnpainted) {
  // Eight cells pack into 2 bytes, while 16 cells expect 3 and 7 expect 1, so the same file is too
  // short for one and too long for the other.
  const Bytes eightCells = ProgressFile::Encode(Bytes(8, 255)).value();
  struct Case {
    const char* What;
    Bytes File;
    std::size_t Cells;
  };
  const Case cases[] = {
      {"block one byte short", eightCells, 16},
      {"block one byte long", eightCells, 7},
      {"empty file", Bytes{}, 8},
      {"not LZ4", Bytes{0xF0, 1, 2}, 8},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ProgressFile::Decode(c.File, c.Cells).has_value()) << c.What;
    // DecodeOrBlank hides the error and still returns one mark per cell, so callers always get the
    // size they asked for.
    EXPECT_EQ(ProgressFile::DecodeOrBlank(c.File, c.Cells), Bytes(c.Cells, 0)) << c.What;
  }
  EXPECT_EQ(ProgressFile::Decode(eightCells, 8).value(), Bytes(8, 255));
}

TEST(ProgressFile, PathsStayInTheProcessFolder) {
  EXPECT_EQ(ProgressFile::PathFor("ipx_3").value(), "process/ipx_3.bytes");
  // Names that are empty, climb out of the folder or contain either kind of slash get no path.
  for (const char* bad : {"", "..", "../gamesave", "a/b", "a\\b"}) {
    EXPECT_FALSE(ProgressFile::PathFor(bad).has_value()) << bad;
  }
}

// The claimed unpacked length is a separate argument, so a test can make it disagree with the
// block. The block's compressed size is always the true one.
Bytes LegacyFile(std::int32_t time, const Bytes& packed, std::int32_t claimedLength) {
  BinaryWriter w;
  w.WriteByte(1);
  w.WriteInt32(time);
  const Bytes block = CompressBlock(packed).value();
  w.WriteInt32(static_cast<std::int32_t>(block.size()));
  w.WriteInt32(claimedLength);
  w.WriteBytes(block);
  return w.TakeBytes();
}

TEST(LegacyProgressFile, KeepsFilesWithinEightBitsOfTheCellCount) {
  struct Case {
    std::size_t PackedBytes;
    std::size_t Cells;
    bool Kept;
  };
  // Three bytes are 24 bits, and a difference of up to 8 is accepted: 16 and 32 cells pass, 15 and
  // 33 are 9 away and fail. An empty block with 8 cells is just within the limit.
  const Case cases[] = {
      {3, 24, true}, {3, 32, true}, {3, 16, true}, {3, 33, false}, {3, 15, false}, {0, 8, true},
  };
  for (const auto& c : cases) {
    Bytes packed(c.PackedBytes, 0xFF);
    auto read = LegacyProgressFile::Read(
        LegacyFile(77, packed, static_cast<std::int32_t>(c.PackedBytes)), c.Cells);
    ASSERT_EQ(read.has_value(), c.Kept) << c.PackedBytes << " bytes, " << c.Cells << " cells";
    if (!read) continue;
    EXPECT_EQ(read->Time, 77);
    ASSERT_EQ(read->Process.size(), c.Cells);
    // Extra bits are dropped; cells beyond the bits stay open.
    for (std::size_t i = 0; i < c.Cells; ++i) {
      // With 32 cells and 24 bits, cells 24 to 31 have no bit and must come out open.
      EXPECT_EQ(read->Process[i], i < 8 * c.PackedBytes ? 255 : 0) << i;
    }
  }
}

TEST(LegacyProgressFile, BrokenFilesAreErrors) {
  const Bytes good = LegacyFile(5, Bytes{0x01, 0x02}, 2);
  ASSERT_TRUE(LegacyProgressFile::Read(good, 16).has_value());
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(LegacyProgressFile::Read(Bytes(good.begin(), good.begin() + cut), 16)) << cut;
  }
  // M says 2 bytes but the block holds 3.
  EXPECT_FALSE(LegacyProgressFile::Read(LegacyFile(5, Bytes{1, 2, 3}, 2), 16).has_value());
  EXPECT_FALSE(LegacyProgressFile::Read(LegacyFile(5, Bytes{1, 2}, -2), 16).has_value());
}

TEST(ProgressImage, PaintedCellsInColourOpenCellsInGrey) {
  PaintData data = testing::Picture({"01", "10", "00"}, 2);
  data.Palette = {ToColor({0, 84, 28}), ToColor({200, 100, 50})};
  testing::SetMarks(data, {"x.", "x.", ".."});
  // The expected greys agree with weights of 0.299, 0.587 and 0.114: (200, 100, 50) gives 124.2,
  // hence 124, and (0, 84, 28) gives 52.5, which must round up to 53.
  const auto image = ProgressImage(data);
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 3);
  // Rows in cell-id order: row 0 first.
  EXPECT_EQ(image.Pixels, (Bytes{0, 84, 28, 124, 124, 124,  // (1,0) open: grey of colour 1
                                 200, 100, 50, 53, 53, 53,  // (1,1) open: grey of colour 0
                                 53, 53, 53, 53, 53, 53}));
  // The full image ignores the marks, so the open cell (1, 0) shows its own colour.
  const auto full = FullColorImage(data);
  EXPECT_EQ(Bytes(full.Pixels.begin(), full.Pixels.begin() + 6), (Bytes{0, 84, 28, 200, 100, 50}));
  // A picture without marks is drawn as entirely open, so even the cell painted before turns grey.
  data.Process.reset();
  EXPECT_EQ(ProgressImage(data).Pixels[0], 53);
}

}  // namespace
}  // namespace tinfold::picture
