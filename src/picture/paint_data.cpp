/*
 * Turns a picture record into a PaintData and back. Reading has two halves: ReadHeader takes the
 * palette, the size and the still compressed block from the reader, and Finish expands that block
 * to one palette index a cell. The plain read runs both halves in a row, while the awaited read
 * hands Finish to a worker. WriteTo puts out the same fields in the same order, so a change to one
 * side needs the matching change in the other.
 */
#include "picture/paint_data.hpp"

#include <memory>
#include <string>
#include <utility>

#include "picture/lz4_block.hpp"

namespace tinfold::picture {

namespace {

// What the caller's thread reads: everything but the decompressed indices.
struct RecordHeader {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<PaletteColor> Palette;
  // A view of the reader's bytes, not a copy, so it is good only while those bytes live.
  std::span<const std::uint8_t> Block;
};

Result<RecordHeader> ReadHeader(BinaryReader& reader) {
  const std::size_t start = reader.Position();
  // Every failure below leaves through here, which puts the reader back on the record's first byte
  // and adds that offset to the message.
  auto fail = [&](const Error& e) -> Result<RecordHeader> {
    (void)reader.Seek(start);
    return std::unexpected(
        Error{"picture record at offset " + std::to_string(start) + ": " + e.Message});
  };
  RecordHeader h;
  auto count = reader.ReadByte();
  if (!count) return fail(count.error());
  auto colours = reader.ReadBytes(3u * *count);
  if (!colours) return fail(colours.error());
  h.Palette.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    h.Palette.push_back(
        ToColor(ByteColor{(*colours)[3 * i], (*colours)[3 * i + 1], (*colours)[3 * i + 2]}));
  }
  auto width = reader.ReadInt32();
  if (!width) return fail(width.error());
  auto height = reader.ReadInt32();
  if (!height) return fail(height.error());
  auto length = reader.ReadInt32();
  if (!length) return fail(length.error());
  if (auto size = CheckPictureSize(*width, *height); !size) return fail(size.error());
  // A negative length would become a huge size_t in the cast below.
  if (*length < 0) return fail(Error{"negative block length " + std::to_string(*length)});
  auto block = reader.ReadBytes(static_cast<std::size_t>(*length));
  if (!block) return fail(block.error());
  h.Width = *width;
  h.Height = *height;
  h.Block = *block;
  return h;
}

Result<PaintData> Finish(std::int32_t width, std::int32_t height, std::vector<PaletteColor> palette,
                         std::span<const std::uint8_t> block) {
  const auto cells = static_cast<std::size_t>(static_cast<std::int64_t>(width) * height);
  // The expected size comes from the picture's sides, so a block that yields more or fewer bytes
  // than width * height is an error.
  auto indexs = DecompressBlock(block, cells);
  if (!indexs) {
    return std::unexpected(Error{"picture record " + std::to_string(width) + " x " +
                                 std::to_string(height) + ": " + indexs.error().Message});
  }
  PaintData data;
  data.Width = width;
  data.Height = height;
  data.Palette = std::move(palette);
  data.Indexs = std::move(*indexs);
  return data;
}

}  // namespace

// Both limits are inclusive: 0 and 4096 pass, 4097 fails.
Result<void> CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) {
    return Fail("negative size " + std::to_string(width) + " x " + std::to_string(height));
  }
  if (width > MaxPictureSide || height > MaxPictureSide) {
    return Fail("size " + std::to_string(width) + " x " + std::to_string(height) +
                " is over the limit of " + std::to_string(MaxPictureSide) + " cells a side");
  }
  return {};
}

std::int64_t PaintData::CellCount() const {
  // Without this test two negative sides would give a positive count: -2 and -3 would make 6.
  if (Width <= 0 || Height <= 0) return 0;
  return static_cast<std::int64_t>(Width) * Height;
}

Result<PaintData> PaintData::FromBinaryReader(BinaryReader& reader) {
  // ReadHeader rewinds only for its own failures. Once it succeeds the reader stands behind the
  // block, so a failure in Finish needs this saved start.
  const std::size_t start = reader.Position();
  auto header = ReadHeader(reader);
  if (!header) return std::unexpected(header.error());
  auto data = Finish(header->Width, header->Height, std::move(header->Palette), header->Block);
  // A failed read leaves the reader where it was, whichever part failed.
  if (!data) (void)reader.Seek(start);
  return data;
}

platform::Task<Result<PaintData>> PaintData::FromBinaryReaderAsync(BinaryReader& reader,
                                                                   platform::TaskRunner& runner) {
  // The reader is not used after this call. An error in the later decompression therefore leaves
  // it behind the record, unlike in FromBinaryReader.
  auto header = ReadHeader(reader);
  if (!header) {
    // Still a later turn, so the caller never sees the answer before the read is begun.
    co_await runner.NextTurn();
    co_return std::unexpected(header.error());
  }
  // The worker gets its own copy: the reader's bytes may be gone by the time it runs.
  auto job = [width = header->Width, height = header->Height, palette = std::move(header->Palette),
              block =
                  std::vector<std::uint8_t>(header->Block.begin(), header->Block.end())]() mutable {
    return Finish(width, height, std::move(palette), block);
  };
  co_return co_await runner.Background(std::move(job));
}

Result<void> PaintData::WriteTo(BinaryWriter& writer) const {
  if (Palette.size() > 255) {
    return Fail("a picture record holds at most 255 colours, not " +
                std::to_string(Palette.size()));
  }
  if (auto size = CheckPictureSize(Width, Height); !size) return std::unexpected(size.error());
  if (static_cast<std::int64_t>(Indexs.size()) != static_cast<std::int64_t>(Width) * Height) {
    return Fail(std::to_string(Indexs.size()) + " indices for a " + std::to_string(Width) + " x " +
                std::to_string(Height) + " picture");
  }
  // Compressed before the first write, so a failure up to here leaves the writer as it was.
  auto block = CompressBlock(Indexs);
  if (!block) return std::unexpected(block.error());
  // The count has one byte, hence the limit of 255 above. Three colours make 1 + 9 + 12 = 22 bytes
  // ahead of the block.
  writer.WriteByte(static_cast<std::uint8_t>(Palette.size()));
  for (const PaletteColor& c : Palette) {
    ByteColor b = ToByteColor(c);
    writer.WriteByte(b.R);
    writer.WriteByte(b.G);
    writer.WriteByte(b.B);
  }
  writer.WriteInt32(Width);
  writer.WriteInt32(Height);
  writer.WriteInt32(static_cast<std::int32_t>(block->size()));
  writer.WriteBytes(*block);
  return {};
}

Result<std::vector<std::uint8_t>> PaintData::ToBytes() const {
  BinaryWriter writer;
  auto written = WriteTo(writer);
  if (!written) return std::unexpected(written.error());
  return writer.TakeBytes();
}

}  // namespace tinfold::picture
