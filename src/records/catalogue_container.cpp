/*
 * Reads single picture records out of a container file by byte range, and checks a whole container
 * held in memory. Opening loads the count and the offset table into the object; a record read then
 * starts at its table offset, lets RecordLength work out the size from the bytes fetched, and
 * trims or extends the buffer to that size. While opening checks offsets only against the end of
 * the table, Verify also checks them against the end of the data and decodes the records one after
 * another.
 */
#include "records/catalogue_container.hpp"

#include <memory>
#include <utility>

#include "picture/binary_reader.hpp"

namespace tinfold::content {

namespace {

// Most records fit in the first read, which always holds a whole header (at most
// 1 + 255 × 3 + 12 bytes); larger records take one more.
constexpr std::uint64_t FirstReadBytes = 64 * 1024;

// Puts the bytes together lowest first, whatever the machine's byte order. A four-byte value is
// narrowed to 32 bits before it is widened again, so its sign survives: FF FF FF FF gives -1, not
// 4294967295. The caller must already know that `at + count` bytes are there.
std::int64_t Little(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t v = 0;
  for (int i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  if (count == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return static_cast<std::int64_t>(v);
}

}  // namespace

Result<std::size_t> CatalogueContainer::RecordLength(std::span<const std::uint8_t> head) {
  if (head.empty()) return 0;
  const std::size_t colours = head[0];
  // With 2 colours the header takes 1 + 6 + 12 = 19 bytes, and width, height and block length
  // start at 7, 11 and 15.
  const std::size_t fixed = 1 + 3 * colours + 12;
  if (head.size() < fixed) return 0;
  auto width = Little(head, fixed - 12, 4);
  auto height = Little(head, fixed - 8, 4);
  auto length = Little(head, fixed - 4, 4);
  if (auto size = picture::CheckPictureSize(width, height); !size) {
    return Fail("picture record: " + size.error().Message);
  }
  // Refused before the cast below, which would turn a negative length into a huge size.
  if (length < 0) return Fail("picture record with a negative block length");
  return fixed + static_cast<std::size_t>(length);
}

platform::Task<Result<CatalogueContainer>> CatalogueContainer::OpenAsync(
    platform::FileSystem& files, std::string path) {
  auto head = co_await files.ReadRange(path, 0, 4);
  if (!head) co_return std::unexpected(head.error());
  if (head->size() < 4) co_return Fail(path + " is shorter than its count");
  auto count = Little(*head, 0, 4);
  if (count < 0) co_return Fail(path + " has a negative count");
  // Widened before multiplying: the largest count, 2147483647, gives 17179869176 bytes, which 32
  // bits cannot hold.
  auto tableBytes = static_cast<std::uint64_t>(count) * 8;
  auto table = co_await files.ReadRange(path, 4, tableBytes);
  if (!table) co_return std::unexpected(table.error());
  if (table->size() < tableBytes) co_return Fail(path + " ends inside its offset table");
  CatalogueContainer container;
  container.files = &files;
  container.path = path;
  container.offsets.resize(static_cast<std::size_t>(count));
  const auto firstRecord = static_cast<std::int64_t>(4 + tableBytes);
  for (std::size_t i = 0; i < container.offsets.size(); ++i) {
    auto offset = Little(*table, 8 * i, 8);
    // With 3 records the table ends at 4 + 24 = 28, the lowest offset accepted. Negative offsets
    // fail here too, so the unsigned cast in ReadRecordBytesAsync keeps the value.
    if (offset < firstRecord) {
      co_return Fail(path + ": offset " + std::to_string(i) + " points into the table");
    }
    container.offsets[i] = offset;
  }
  co_return std::move(container);
}

platform::Task<Result<platform::Bytes>> CatalogueContainer::ReadRecordBytesAsync(
    std::size_t index) const {
  if (index >= offsets.size()) co_return Fail(path + " has no record " + std::to_string(index));
  auto offset = static_cast<std::uint64_t>(offsets[index]);
  auto where = path + " record " + std::to_string(index);
  auto first = co_await files->ReadRange(path, offset, FirstReadBytes);
  if (!first) co_return std::unexpected(first.error());
  auto length = RecordLength(*first);
  if (!length) co_return Fail(where + ": " + length.error().Message);
  // No real record has length 0, since a header alone takes at least 13 bytes, so 0 is free to
  // mean an incomplete header.
  if (*length == 0) co_return Fail(where + ": the file ends inside the record header");
  if (*length <= first->size()) {
    // The first read may run on into the following records; their bytes are cut off.
    first->resize(*length);
    co_return std::move(*first);
  }
  auto have = first->size();
  // Continues from what really arrived: for a record of 100000 bytes after a full first read,
  // 34464 more from offset + 65536.
  auto rest = co_await files->ReadRange(path, offset + have, *length - have);
  if (!rest) co_return std::unexpected(rest.error());
  first->insert(first->end(), rest->begin(), rest->end());
  if (first->size() < *length) co_return Fail(where + ": the file ends inside it");
  co_return std::move(*first);
}

Result<void> CatalogueContainer::Verify(std::span<const std::uint8_t> bytes, std::size_t count) {
  if (bytes.size() < 4) return Fail("the container is shorter than its count");
  const auto stored = Little(bytes, 0, 4);
  if (stored < 0 || static_cast<std::uint64_t>(stored) != count) {
    return Fail("the container holds " + std::to_string(stored) + " records, the catalogue " +
                std::to_string(count));
  }
  const std::uint64_t firstRecord = 4 + std::uint64_t{count} * 8;
  if (bytes.size() < firstRecord) return Fail("the container ends inside its offset table");
  for (std::size_t i = 0; i < count; ++i) {
    const auto offset = Little(bytes, 4 + 8 * i, 8);
    if (offset < static_cast<std::int64_t>(firstRecord) ||
        static_cast<std::uint64_t>(offset) >= bytes.size()) {
      return Fail("the container's offset " + std::to_string(i) + " points outside its records");
    }
    // Each record gets its own reader placed at its offset, so the records need not lie in table
    // order.
    picture::BinaryReader reader(bytes, static_cast<std::size_t>(offset));
    if (auto record = picture::PaintData::FromBinaryReader(reader); !record) {
      return Fail("the container's record " + std::to_string(i) + ": " + record.error().Message);
    }
  }
  return {};
}

platform::Task<Result<picture::PaintData>> CatalogueContainer::ReadRecordAsync(
    std::size_t index) const {
  auto bytes = co_await ReadRecordBytesAsync(index);
  if (!bytes) co_return std::unexpected(bytes.error());
  picture::BinaryReader reader(*bytes);
  co_return picture::PaintData::FromBinaryReader(reader);
}

}  // namespace tinfold::content
