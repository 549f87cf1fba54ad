#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/paint_data.hpp"
#include "platform/file_system.hpp"
#include "platform/result.hpp"
#include "platform/task.hpp"

namespace tinfold::content {

// The container "gamedata.bytes" in the persistent data folder: int32 count P, P int64
// offsets, then the picture records. Record i belongs to the i-th entry of the
// catalogue's Pictures. Only the table and the record asked for are read, never the
// whole file.
class CatalogueContainer {
 public:
  // Reads the count and the offset table. Fails on a negative count, a table cut short
  // or an offset that points before the end of the table.
  static platform::Task<Result<CatalogueContainer>> OpenAsync(platform::FileSystem& files,
                                                              std::string path);

  std::size_t Count() const { return offsets.size(); }
  const std::vector<std::int64_t>& Offsets() const { return offsets; }

  // The bytes of record `index`: exactly the record, read as far as its header says.
  // Fails when the index is past the table or the file ends inside the record. The
  // container must outlive the task.
  platform::Task<Result<platform::Bytes>> ReadRecordBytesAsync(std::size_t index) const;
  // The record itself, decoded on the calling (main) thread.
  platform::Task<Result<picture::PaintData>> ReadRecordAsync(std::size_t index) const;

  // Whether `bytes` are a whole container of `count` records that all decode: what
  // the start-up asks of the packaged container before copying it, and of the copy.
  static Result<void> Verify(std::span<const std::uint8_t> bytes, std::size_t count);

  // How many bytes a record starting with `head` takes, once its header is in `head`;
  // 0 when more of the header is needed. Fails on a header no record can have.
  static Result<std::size_t> RecordLength(std::span<const std::uint8_t> head);

 private:
  platform::FileSystem* files = nullptr;
  std::string path;
  std::vector<std::int64_t> offsets;
};

}  // namespace tinfold::content
