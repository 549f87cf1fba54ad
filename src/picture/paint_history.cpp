/*
 * Keeps the order in which a picture's cells were painted, as runs of consecutive cell ids grouped
 * into actions, and turns it into a compact file and back. All runs lie in one flat list:
 * actionEnds holds the index just past each closed action's last run, and openFrom is where the
 * action still being painted begins. EndAction closes that action, and Actions, Encode and
 * PaintOrder see closed actions only. These three may reorder and join the stored runs through
 * Normalize although they are const, so such calls on one history must not overlap between
 * threads.
 */
#include "picture/paint_history.hpp"

#include <algorithm>

#include "picture/binary_reader.hpp"
#include "picture/binary_writer.hpp"
#include "picture/lz4_block.hpp"
#include "picture/paint_data.hpp"
#include "picture/progress_file.hpp"

namespace tinfold::picture {

namespace {

constexpr std::uint8_t Magic[4] = {'T', 'F', 'H', '1'};

// Writes seven bits a byte, lowest first, with the top bit set while more bytes follow. 300
// becomes 0xAC 0x02: its low seven bits are 44, plus the flag, and 300 >> 7 is 2.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

// Reads back what PutVarint wrote. It only views the bytes, so they must outlive it.
class VarintReader {
 public:
  explicit VarintReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
  Result<std::uint64_t> Next() {
    std::uint64_t value = 0;
    // Ten bytes at most, at shifts 0 to 63, so a number whose top bits never clear ends in an
    // error.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= bytes.size()) return Fail("the history ends inside a number");
      std::uint8_t b = bytes[at++];
      value |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return value;
    }
    return Fail("the history holds a number that is too long");
  }
  bool AtEnd() const { return at == bytes.size(); }

 private:
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

}  // namespace

Result<std::string> PaintHistory::PathFor(const std::string& pictureName) {
  auto progress = ProgressFile::PathFor(pictureName);  // the same names are refused
  if (!progress) return progress;
  return "history/" + pictureName + ".bytes";
}

// An empty list adds no action, since EndAction ignores an action without runs.
void PaintHistory::Record(std::vector<std::int32_t> cells) {
  std::ranges::sort(cells);
  for (std::int32_t c : cells) AddCell(c);
  EndAction();
}

void PaintHistory::EndAction() {
  if (runs.size() == openFrom) return;
  actionEnds.push_back(runs.size());
  openFrom = runs.size();
  // cellCount covers closed actions only; the cells of the open one wait in openCells until here.
  cellCount += openCells;
  openCells = 0;
}

std::vector<std::int32_t> PaintHistory::DropLastAction() {
  // Nothing is dropped while an action is open, because its runs lie behind those of the last
  // closed one.
  if (actionEnds.empty() || runs.size() != openFrom) return {};
  // The last action starts where the one before it ended: with ends 2 and 5 it owns runs 2, 3 and
  // 4.
  const std::size_t from = actionEnds.size() > 1 ? actionEnds[actionEnds.size() - 2] : 0;
  std::vector<std::int32_t> cells;
  for (std::size_t r = from; r < runs.size(); ++r) {
    for (std::int32_t c = runs[r].Start; c < runs[r].Start + runs[r].Length; ++c) {
      cells.push_back(c);
    }
  }
  // The runs may not have been through Normalize yet, so their cells can come out of order.
  std::ranges::sort(cells);
  runs.resize(from);
  actionEnds.pop_back();
  openFrom = runs.size();
  cellCount -= cells.size();
  return cells;
}

// Sorts the runs of each closed action by start and joins those that touch: (5, 1) and (3, 2)
// become (3, 3). Actions keep their own order.
void PaintHistory::Normalize() const {
  if (!unsorted) return;
  std::vector<Run> joined;
  joined.reserve(runs.size());
  std::size_t from = 0;
  for (auto& end : actionEnds) {
    auto first = runs.begin() + static_cast<std::ptrdiff_t>(from);
    auto last = runs.begin() + static_cast<std::ptrdiff_t>(end);
    std::sort(first, last, [](const Run& a, const Run& b) { return a.Start < b.Start; });
    const std::size_t begin = joined.size();
    for (auto it = first; it != last; ++it) {
      // The test against begin keeps a run from joining the last run of the previous action.
      if (joined.size() > begin && joined.back().Start + joined.back().Length == it->Start) {
        joined.back().Length += it->Length;
      } else {
        joined.push_back(*it);
      }
    }
    // The old end must be saved before it is overwritten with the index in the joined list, as the
    // next action's runs are still found by the old one.
    from = end;
    end = joined.size();
  }
  // The open action's runs stay as they came, behind the closed ones.
  const std::size_t open = joined.size();
  joined.insert(joined.end(), runs.begin() + static_cast<std::ptrdiff_t>(from), runs.end());
  openFrom = open;
  runs = std::move(joined);
  unsorted = false;
}

// Calls f once for each closed action, oldest first. The span points into runs, so f must neither
// keep it nor change the history.
template <class F>
void PaintHistory::ForEachAction(F f) const {
  Normalize();
  std::size_t from = 0;
  for (std::size_t end : actionEnds) {
    f(std::span<const Run>(runs.data() + from, end - from));
    from = end;
  }
}

std::vector<std::vector<std::int32_t>> PaintHistory::Actions() const {
  std::vector<std::vector<std::int32_t>> out;
  ForEachAction([&](std::span<const Run> action) {
    auto& cells = out.emplace_back();
    for (const Run& r : action) {
      for (std::int32_t c = r.Start; c < r.Start + r.Length; ++c) cells.push_back(c);
    }
  });
  return out;
}

std::vector<std::uint8_t> PaintHistory::Encode() const {
  std::vector<std::uint8_t> payload;
  payload.reserve(runs.size() * 3 + actionEnds.size());
  ForEachAction([&](std::span<const Run> action) {
    PutVarint(payload, action.size());
    // Gaps count from the end of the previous run, or from cell 0 for the first. Runs (3, 2) and
    // (10, 1) are written as 2, 3, 2, 5, 1: the run count, then each gap and length. Gaps are
    // unsigned, so this needs ascending runs that do not overlap.
    std::int64_t end = 0;
    for (const Run& r : action) {
      PutVarint(payload, static_cast<std::uint64_t>(r.Start - end));
      PutVarint(payload, static_cast<std::uint64_t>(r.Length));
      end = std::int64_t(r.Start) + r.Length;
    }
  });
  auto block = CompressBlock(payload);
  BinaryWriter writer;
  writer.WriteBytes(Magic);
  writer.WriteInt32(width);
  writer.WriteInt32(height);
  writer.WriteInt32(static_cast<std::int32_t>(actionEnds.size()));
  // The block does not carry its unpacked length, so Decode needs it from here.
  writer.WriteInt32(static_cast<std::int32_t>(payload.size()));
  writer.WriteInt32(static_cast<std::int32_t>(block->size()));
  writer.WriteBytes(*block);
  return writer.TakeBytes();
}

Result<PaintHistory> PaintHistory::Decode(std::span<const std::uint8_t> bytes) {
  BinaryReader reader(bytes);
  auto magic = reader.ReadBytes(4);
  if (!magic || !std::ranges::equal(*magic, Magic)) return Fail("not a paint history");
  auto width = reader.ReadInt32();
  auto height = reader.ReadInt32();
  auto actionCount = reader.ReadInt32();
  auto payloadLength = reader.ReadInt32();
  auto blockLength = reader.ReadInt32();
  if (!width || !height || !actionCount || !payloadLength || !blockLength) {
    return Fail("the paint history's header is cut short");
  }
  if (auto size = CheckPictureSize(*width, *height); !size) return std::unexpected(size.error());
  const std::int64_t cells = std::int64_t(*width) * *height;
  // Every action paints at least one cell and takes at least two bytes.
  if (*actionCount < 0 || *actionCount > cells || *payloadLength < 0 ||
      *payloadLength > cells * 12 + 16 || *blockLength < 0 ||
      std::int64_t(*payloadLength) > std::int64_t(*blockLength) * 255 + 16) {
    return Fail("the paint history's header is out of range");
  }
  auto block = reader.ReadBytes(static_cast<std::size_t>(*blockLength));
  if (!block || reader.Position() != bytes.size()) {
    return Fail("the paint history's length does not match its file");
  }
  auto payload = DecompressBlock(*block, static_cast<std::size_t>(*payloadLength));
  if (!payload) return std::unexpected(payload.error());

  PaintHistory history(*width, *height);
  // Shared by all actions, since a cell may be painted only once in the whole history.
  std::vector<bool> seen(static_cast<std::size_t>(cells));
  VarintReader numbers(*payload);
  for (std::int32_t a = 0; a < *actionCount; ++a) {
    auto runCount = numbers.Next();
    if (!runCount) return std::unexpected(runCount.error());
    if (*runCount == 0 || *runCount > std::uint64_t(cells)) return Fail("an action has no cells");
    std::int64_t end = 0;
    for (std::uint64_t r = 0; r < *runCount; ++r) {
      auto gap = numbers.Next();
      if (!gap) return std::unexpected(gap.error());
      auto length = numbers.Next();
      if (!length) return std::unexpected(length.error());
      // Gap and length are each held against the cell count while still unsigned, so the casts and
      // the sum after them cannot overflow.
      if (*gap > std::uint64_t(cells) || *length == 0 || *length > std::uint64_t(cells) ||
          end + std::int64_t(*gap) + std::int64_t(*length) > cells) {
        return Fail("a cell of the paint history is outside the picture");
      }
      const std::int64_t start = end + std::int64_t(*gap);
      // A first gap of 0 is a run starting at cell 0. Later on it would mean two runs that
      // Normalize would have joined.
      if (r > 0 && *gap == 0) return Fail("two runs of an action touch");
      for (std::int64_t c = start; c < start + std::int64_t(*length); ++c) {
        // Runs within an action only move forward, so a repeat found here comes from an earlier
        // action.
        if (seen[static_cast<std::size_t>(c)]) return Fail("a cell is painted twice");
        seen[static_cast<std::size_t>(c)] = true;
      }
      history.AddRun(static_cast<std::int32_t>(start), static_cast<std::int32_t>(*length));
      end = start + std::int64_t(*length);
    }
    history.EndAction();
  }
  if (!numbers.AtEnd()) return Fail("the paint history has bytes after its last action");
  return history;
}

// Gives each cell its place in the painting order, counted from 0. Actions (3, 2) and then (0, 1)
// set cells 3, 4 and 0 to 0, 1 and 2; cells in no action keep NotPainted.
std::vector<std::uint32_t> PaintHistory::PaintOrder() const {
  std::vector<std::uint32_t> order(static_cast<std::size_t>(std::int64_t(width) * height),
                                   NotPainted);
  std::uint32_t next = 0;
  ForEachAction([&](std::span<const Run> action) {
    for (const Run& r : action) {
      for (std::int32_t c = r.Start; c < r.Start + r.Length; ++c) {
        order[static_cast<std::size_t>(c)] = next++;
      }
    }
  });
  return order;
}

bool PaintHistory::Matches(std::int32_t pictureWidth, std::int32_t pictureHeight,
                           std::span<const std::uint8_t> process) const {
  if (pictureWidth != width || pictureHeight != height ||
      process.size() != static_cast<std::size_t>(std::int64_t(width) * height)) {
    return false;
  }
  std::size_t painted = 0;
  for (auto mark : process) painted += mark != 0;
  // With equal counts and no cell recorded twice, finding each recorded cell painted below proves
  // that both sets are the same. The order of the runs does not matter, so Normalize is not
  // needed.
  if (painted != cellCount) return false;
  // Every run lies inside the picture: recorded by the painting tools or checked on decoding.
  for (const Run& r : runs) {
    for (std::int32_t c = r.Start; c < r.Start + r.Length; ++c) {
      if (process[static_cast<std::size_t>(c)] == 0) return false;
    }
  }
  return true;
}

// Makes up a history with one action a colour, in ascending index order. Indices 1, 0, 1, all
// painted, give the actions {1} and {0, 2}. An empty process counts every cell as painted, and
// colours without painted cells leave no action.
PaintHistory PaintHistory::ByColor(std::int32_t width, std::int32_t height,
                                   std::span<const std::uint8_t> indices,
                                   std::span<const std::uint8_t> process) {
  std::vector<std::vector<std::int32_t>> byColor(256);
  for (std::size_t c = 0; c < indices.size(); ++c) {
    if (process.empty() || (c < process.size() && process[c] != 0)) {
      byColor[indices[c]].push_back(static_cast<std::int32_t>(c));
    }
  }
  PaintHistory history(width, height);
  for (auto& cells : byColor) history.Record(std::move(cells));
  return history;
}

PaintHistory PaintHistory::ForPicture(const Result<PaintHistory>& recorded, std::int32_t width,
                                      std::int32_t height, std::span<const std::uint8_t> indices,
                                      std::span<const std::uint8_t> process) {
  // A history that failed to load or does not fit the marks is passed over for the order by
  // colour. An empty process fits no picture that has cells, so it also ends there.
  if (recorded && recorded->Matches(width, height, process)) return *recorded;
  return ByColor(width, height, indices, process);
}

}  // namespace tinfold::picture
