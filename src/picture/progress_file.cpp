/*
 * Turns paint marks, one byte per cell, into the bytes of a progress file and back, and reads the
 * older layout that also carried a time. Writing packs the marks to bits and compresses them;
 * reading decompresses to a known size, unpacks, and widens each bit to a mark again. No disk
 * access or state is involved. The current layout stores no cell count, so the caller has to
 * supply the picture's own.
 */
#include "picture/progress_file.hpp"

#include "picture/binary_reader.hpp"
#include "picture/lz4_block.hpp"
#include "picture/math_helper.hpp"

namespace tinfold::picture {

namespace {

std::vector<std::uint8_t> ToMarks(const std::vector<bool>& bits) {
  std::vector<std::uint8_t> marks(bits.size());
  for (std::size_t i = 0; i < bits.size(); ++i) marks[i] = bits[i] ? 255 : 0;
  return marks;
}

}  // namespace

Result<std::string> ProgressFile::PathFor(const std::string& pictureName) {
  // Names are catalogue keys or "ipx_<n>"; anything that could name another
  // folder is refused rather than passed on as a path.
  if (pictureName.empty() || pictureName == "." || pictureName == ".." ||
      pictureName.find_first_of("/\\") != std::string::npos ||
      pictureName.find('\0') != std::string::npos) {
    return Fail("'" + pictureName + "' is not a picture name");
  }
  return "process/" + pictureName + ".bytes";
}

Result<std::vector<std::uint8_t>> ProgressFile::Encode(std::span<const std::uint8_t> process) {
  return CompressBlock(MathHelper::PackBools(process));
}

Result<std::vector<std::uint8_t>> ProgressFile::Decode(std::span<const std::uint8_t> file,
                                                       std::size_t cellCount) {
  // The expected size comes from the picture, not the file. Cell counts that share a packed size
  // are not told apart: 9 and 15 cells both give 2 bytes.
  const std::size_t packedSize = MathHelper::PackedSize(cellCount);
  auto packed = DecompressBlock(file, packedSize);
  if (!packed) return Fail("progress file: " + packed.error().Message);
  // The last byte carries only the cellCount mod 8 remaining cells.
  const auto paddingEnd = static_cast<int>(8 * packedSize - cellCount);
  // 10 cells pack to 2 bytes and leave 6 padding bits to drop; 16 cells pack to 3 bytes and leave
  // 8.
  return ToMarks(MathHelper::UnpackBools(*packed, paddingEnd));
}

std::vector<std::uint8_t> ProgressFile::DecodeOrBlank(std::span<const std::uint8_t> file,
                                                      std::size_t cellCount) {
  auto marks = Decode(file, cellCount);
  if (!marks) return std::vector<std::uint8_t>(cellCount, 0);
  return std::move(*marks);
}

bool LegacyProgressFile::WithinTolerance(std::int64_t packedBytes, std::size_t cellCount) {
  // Signed, because n - 8 would wrap for fewer than 8 cells. For 100 cells the bits may number 92
  // to 108, so 12 or 13 bytes pass and 14 do not.
  const auto n = static_cast<std::int64_t>(cellCount);
  const std::int64_t bits = 8 * packedBytes;
  return n - 8 <= bits && bits <= n + 8;
}

Result<LegacyProgress> LegacyProgressFile::Read(std::span<const std::uint8_t> file,
                                                std::size_t cellCount) {
  BinaryReader reader(file);
  auto fail = [](const Error& e) -> Result<LegacyProgress> {
    return Fail("old progress file: " + e.Message);
  };
  if (auto unused = reader.ReadByte(); !unused) return fail(unused.error());
  auto time = reader.ReadInt32();
  if (!time) return fail(time.error());
  auto length = reader.ReadInt32();
  if (!length) return fail(length.error());
  auto packedLength = reader.ReadInt32();
  if (!packedLength) return fail(packedLength.error());
  // Has to come before the casts to size_t, which would turn a negative length into a huge one.
  if (*length < 0 || *packedLength < 0) {
    return fail(Error{"negative block length " + std::to_string(*length) + " / " +
                      std::to_string(*packedLength)});
  }
  // Checked before decompressing, so the picture bounds the requested output size; it also keeps
  // paddingEnd within -8 to 8, which fits its cast to int.
  if (!WithinTolerance(*packedLength, cellCount)) {
    return fail(Error{"outside tolerance: " + std::to_string(*packedLength) + " packed bytes for " +
                      std::to_string(cellCount) + " cells"});
  }
  auto block = reader.ReadBytes(static_cast<std::size_t>(*length));
  if (!block) return fail(block.error());
  auto packed = DecompressBlock(*block, static_cast<std::size_t>(*packedLength));
  if (!packed) return fail(packed.error());
  // 8 M - n extra bits are dropped; a negative difference adds open marks.
  const auto paddingEnd = static_cast<int>(8 * static_cast<std::int64_t>(*packedLength) -
                                           static_cast<std::int64_t>(cellCount));
  LegacyProgress progress;
  progress.Time = *time;
  progress.Process = ToMarks(MathHelper::UnpackBools(*packed, paddingEnd));
  return progress;
}

}  // namespace tinfold::picture
