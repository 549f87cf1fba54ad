// Progress files of both forms from any bytes, for a picture size taken from the first
// two bytes: a decode gives exactly the asked number of marks, 0 or 255, and encodes
// back to a file that decodes to the same marks.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/progress_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold::picture;
  if (size < 2) return 0;
  const std::size_t cells = (std::size_t{data[0]} << 8 | data[1]) % 4097;
  std::span<const std::uint8_t> file(data + 2, size - 2);
  auto check = [&](const std::vector<std::uint8_t>& marks) {
    if (marks.size() != cells) std::abort();
    for (auto m : marks) {
      if (m != 0 && m != 255) std::abort();
    }
    auto encoded = ProgressFile::Encode(marks);
    if (!encoded) std::abort();
    auto again = ProgressFile::Decode(*encoded, cells);
    if (!again || *again != marks) std::abort();
  };
  if (auto marks = ProgressFile::Decode(file, cells)) check(*marks);
  if (ProgressFile::DecodeOrBlank(file, cells).size() != cells) std::abort();
  if (auto legacy = LegacyProgressFile::Read(file, cells)) check(legacy->Process);
  return 0;
}
