/*
 * Checks the binary record of a picture: its palette, its size and its compressed cells. Good
 * records come from PaintData::ToBytes, while RawRecord writes the same layout without any checks,
 * so that headers and blocks can contradict each other. The reading tests look at the position of
 * the BinaryReader as well as at the data, because records follow one another in a file: a good
 * read ends just behind its record and a failed one leaves the reader where it was. The
 * asynchronous tests start the read through AsyncRead and then run the task runner until the
 * answer is in.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "picture/lz4_block.hpp"
#include "picture/paint_data.hpp"
#include "platform/main_queue.hpp"

namespace tinfold::picture {
namespace {

// A record written field by field, so tests can break any part of it.
std::vector<std::uint8_t> RawRecord(const std::vector<ByteColor>& palette, std::int32_t width,
                                    std::int32_t height, const std::vector<std::uint8_t>& indexs) {
  BinaryWriter w;
  w.WriteByte(static_cast<std::uint8_t>(palette.size()));
  for (const auto& c : palette) {
    w.WriteByte(c.R);
    w.WriteByte(c.G);
    w.WriteByte(c.B);
  }
  w.WriteInt32(width);
  w.WriteInt32(height);
  // The block holds however many cells it is given, whatever width and height say; the tests for
  // mismatched sizes rest on this.
  const auto block = CompressBlock(indexs).value();
  w.WriteInt32(static_cast<std::int32_t>(block.size()));
  w.WriteBytes(block);
  return w.TakeBytes();
}

PaintData ThreeByTwo() {
  PaintData data;
  data.Width = 3;
  data.Height = 2;
  data.Palette = {ToColor({255, 128, 0}), ToColor({0, 0, 0}), ToColor({10, 20, 30})};
  // Row by row: 0 1 2 on the first row, 2 1 0 on the second.
  data.Indexs = {0, 1, 2, 2, 1, 0};
  return data;
}

TEST(PaintData, RecordRoundTripsAndHasTheDocumentedLayout) {
  const PaintData data = ThreeByTwo();
  const auto bytes = data.ToBytes().value();
  // N, 3N colour bytes, three int32, then exactly L compressed bytes.
  ASSERT_GE(bytes.size(), 13u + 9u);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 1, bytes.begin() + 4)),
            (std::vector<std::uint8_t>{255, 128, 0}));
  // The count and 9 colour bytes fill offsets 0 to 9, width 10 to 13 and height 14 to 17. The
  // length follows at 18, lowest byte first, and the block starts at 22.
  const std::size_t length = bytes[18] | bytes[19] << 8 | bytes[20] << 16 | bytes[21] << 24;
  EXPECT_EQ(bytes.size(), 13u + 9u + length);

  BinaryReader reader(bytes);
  const PaintData read = PaintData::FromBinaryReader(reader).value();
  EXPECT_EQ(read.Size(), (Int2{3, 2}));
  EXPECT_EQ(read.Palette, data.Palette);
  EXPECT_EQ(read.Indexs, data.Indexs);
  EXPECT_EQ(read.Indexs[5], 0);  // cell (2, 1) at 1 * 3 + 2
  // The record has no place for painted marks, so a read leaves them unset.
  EXPECT_FALSE(read.Process.has_value());
  EXPECT_EQ(reader.Position(), bytes.size());
}

TEST(PaintData, CountByteIsUnsigned) {
  std::vector<ByteColor> palette(200, ByteColor{1, 2, 3});
  // Read as a signed byte, 200 would be -56. Cell value 199 uses the last colour, so a palette cut
  // short would not cover it.
  const auto bytes = RawRecord(palette, 2, 1, {0, 199});
  BinaryReader reader(bytes);
  const PaintData read = PaintData::FromBinaryReader(reader).value();
  EXPECT_EQ(read.Palette.size(), 200u);
}

TEST(PaintData, ReadsFromTheMiddleAndStopsJustBehindTheRecord) {
  const auto first = RawRecord({{1, 2, 3}}, 2, 2, {0, 0, 0, 0});
  const auto second = RawRecord({{4, 5, 6}, {7, 8, 9}}, 1, 3, {1, 0, 1});
  std::vector<std::uint8_t> file{0xEE, 0xEE, 0xEE};
  file.insert(file.end(), first.begin(), first.end());
  file.insert(file.end(), second.begin(), second.end());
  file.push_back(0xEE);

  BinaryReader reader(file, 3);
  ASSERT_TRUE(PaintData::FromBinaryReader(reader).has_value());
  EXPECT_EQ(reader.Position(), 3 + first.size());
  const PaintData next = PaintData::FromBinaryReader(reader).value();
  EXPECT_EQ(next.Indexs, (std::vector<std::uint8_t>{1, 0, 1}));
  // The block length tells the reader where to stop, so the last 0xEE stays unread.
  EXPECT_EQ(reader.Position(), file.size() - 1);
}

TEST(PaintData, EveryTruncationFailsWithoutMovingTheReader) {
  const auto bytes = ThreeByTwo().ToBytes().value();
  // Runs from no bytes at all up to all but the last one, so the cut falls once inside every
  // field.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<std::uint8_t> shortBytes(bytes.begin(), bytes.begin() + cut);
    BinaryReader reader(shortBytes);
    EXPECT_FALSE(PaintData::FromBinaryReader(reader).has_value()) << cut;
    EXPECT_EQ(reader.Position(), 0u) << cut;
  }
}

TEST(PaintData, BlockOfTheWrongLengthOrBadHeaderIsRejected) {
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Bytes;
  };
  // With one colour the header takes 1 + 3 + 12 = 16 bytes, so byte 16 is the first of the block.
  std::vector<std::uint8_t> garbage = RawRecord({{1, 1, 1}}, 2, 2, {0, 0, 0, 0});
  garbage[16] = 0xFF;  // the block's first token: a literal run past the end
  // The negative sides multiply to 6, just the number of cells given, so checking the product
  // alone would let them through. Likewise 2^30 times 2^30 wraps to 0 in 32 bits.
  const Case cases[] = {
      {"fewer", RawRecord({{1, 1, 1}}, 3, 2, {0, 0, 0, 0, 0})},
      {"more", RawRecord({{1, 1, 1}}, 3, 2, std::vector<std::uint8_t>(7, 0))},
      {"negative width", RawRecord({{1, 1, 1}}, -3, -2, std::vector<std::uint8_t>(6, 0))},
      {"huge size, tiny block", RawRecord({{1, 1, 1}}, 1 << 30, 1 << 30, {0})},
      {"corrupt block", garbage},
      // A genuine block, but wider than any picture the game takes.
      {"over the side limit", RawRecord({{1, 1, 1}}, 4097, 1, std::vector<std::uint8_t>(4097, 0))},
      {"over the side limit, tall",
       RawRecord({{1, 1, 1}}, 1, 5000, std::vector<std::uint8_t>(5000, 0))},
  };
  for (const auto& c : cases) {
    BinaryReader reader(c.Bytes);
    auto read = PaintData::FromBinaryReader(reader);
    ASSERT_FALSE(read.has_value()) << c.What;
    EXPECT_FALSE(read.error().Message.empty());
    EXPECT_EQ(reader.Position(), 0u) << c.What;
  }
  // The largest side that is accepted; 4097 above is the first one refused.
  auto edge = RawRecord({{1, 1, 1}}, 4096, 2, std::vector<std::uint8_t>(8192, 0));
  BinaryReader reader(edge);
  EXPECT_TRUE(PaintData::FromBinaryReader(reader).has_value());
}

TEST(PaintData, WriterRefusesWhatTheRecordCannotHold) {
  PaintData tooMany = ThreeByTwo();
  // The count is a single byte, in which 256 would turn into 0; 255, tried at the end, still fits.
  tooMany.Palette.resize(256);
  EXPECT_FALSE(tooMany.ToBytes().has_value());
  PaintData wrongCount = ThreeByTwo();
  wrongCount.Indexs.pop_back();
  EXPECT_FALSE(wrongCount.ToBytes().has_value());
  PaintData tooWide;
  tooWide.Width = 4097;
  tooWide.Height = 1;
  tooWide.Palette = {ToColor({0, 0, 0})};
  // The cells match 4097 × 1, so only the side limit is left to refuse this picture.
  tooWide.Indexs.resize(4097);
  EXPECT_FALSE(tooWide.ToBytes().has_value());
  PaintData max = ThreeByTwo();
  max.Palette.resize(255);
  EXPECT_TRUE(max.ToBytes().has_value());
}

// Starts the read as a flow and keeps what it answers, and on which thread.
struct AsyncRead {
  // Empty until the read has answered, then either the picture or the error.
  std::optional<Result<PaintData>> Got;
  std::thread::id AnsweredOn;
  platform::FlowHandle Flow;

  AsyncRead(BinaryReader& reader, platform::TaskRunner& runner) {
    // The lambda captures nothing: a coroutine keeps its parameters in its own frame, while
    // captures would be lost with the temporary lambda. The flow refers to this object, which
    // therefore has to stay in place until the answer is in.
    Flow = platform::StartFlow(
        [](AsyncRead& self, BinaryReader& r, platform::TaskRunner& tasks) -> platform::Task<void> {
          auto data = co_await PaintData::FromBinaryReaderAsync(r, tasks);
          self.AnsweredOn = std::this_thread::get_id();
          self.Got = std::move(data);
        }(*this, reader, runner));
  }
};

TEST(PaintData, AsyncReadDecompressesOffMainAndAnswersOnMain) {
  platform::PooledTaskRunner runner(2);
  auto bytes = std::make_unique<std::vector<std::uint8_t>>(ThreeByTwo().ToBytes().value());
  const std::size_t size = bytes->size();
  BinaryReader reader(*bytes);
  AsyncRead read(reader, runner);
  // The reader is past the record at once, and the worker has its own copy.
  EXPECT_EQ(reader.Position(), size);
  bytes.reset();
  // The answer is delivered only while RunUntil runs, so it cannot be here yet, however quick the
  // worker was.
  EXPECT_FALSE(read.Got.has_value());
  runner.RunUntil([&] { return read.Got.has_value(); });
  EXPECT_EQ(read.AnsweredOn, std::this_thread::get_id());
  ASSERT_TRUE(read.Got->has_value());
  EXPECT_EQ((*read.Got)->Indexs, ThreeByTwo().Indexs);
}

TEST(PaintData, AsyncReadReportsErrorsOnMainToo) {
  platform::PooledTaskRunner runner(1);
  // Announces five colours, but only two bytes follow.
  const std::vector<std::uint8_t> bytes{5, 1, 2};
  BinaryReader reader(bytes);
  AsyncRead bad(reader, runner);
  EXPECT_FALSE(bad.Got.has_value());  // never from inside the call
  runner.RunUntil([&] { return bad.Got.has_value(); });
  EXPECT_FALSE(bad.Got->has_value());

  // The header is complete here, but the block holds 2 cells where 3 × 2 needs 6.
  const auto wrong = RawRecord({{1, 1, 1}}, 3, 2, {0, 0});
  BinaryReader wrongReader(wrong);
  AsyncRead mismatched(wrongReader, runner);
  runner.RunUntil([&] { return mismatched.Got.has_value(); });
  EXPECT_FALSE(mismatched.Got->has_value());
}

}  // namespace
}  // namespace tinfold::picture
