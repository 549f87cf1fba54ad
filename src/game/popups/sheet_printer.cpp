/*
 * Makes a picture's numbered sheet and shares it, and reads picture records for this and for
 * resetting a picture. PrintSheet starts a detached coroutine that loads the record, then hands
 * the sharer a function that parses and renders it. A failure to read ends the run early through
 * `done`.
 */
#include "game/popups/sheet_printer.hpp"

#include <optional>
#include <utility>

#include "picture/binary_reader.hpp"
#include "picture/progress_file.hpp"
#include "records/catalogue_container.hpp"
#include "records/constants.hpp"
#include "sheet/sheet_picture.hpp"

namespace tinfold::popups {

namespace {

// Reads the record, then makes and shares its sheet. The frame holds copies of what it
// uses and the platform objects, so the popup may close meanwhile.
platform::Task<void> Printing(PrintPlatform platform, std::string name,
                              const content::GameService& game, sheet::SheetOptions options,
                              std::function<void(Result<finished::ShareOutcome>)> done) {
  auto record = co_await ReadPictureRecord(*platform.Files, name, game);
  if (!record) {
    done(std::unexpected(record.error()));
    co_return;
  }
  // Takes its own copy of the name, which is moved away below, and owns the bytes that the reader
  // works on. Parsing errors come back as the function's result.
  auto make = [name, options, bytes = std::move(*record)]() -> Result<platform::Bytes> {
    picture::BinaryReader reader(bytes);
    auto data = picture::PaintData::FromBinaryReader(reader);
    if (!data) return std::unexpected(data.error());
    return sheet::RenderSheet(sheet::SheetPictureOf(*data, name), options);
  };
  // Lives in the coroutine's frame, so it outlasts the sharing awaited below. The target is null
  // when no Share function is set.
  finished::PictureSharer sharer(*platform.Files, *platform.Tasks,
                                 platform.Share ? platform.Share() : nullptr);
  auto sharing = sharer.ShareSheet(std::move(name), std::move(make));
  done(co_await std::move(sharing));
}

}  // namespace

void PrintSheet(const PrintPlatform& platform, const std::string& name,
                const content::GameService& game, sheet::SheetOptions options,
                std::function<void(Result<finished::ShareOutcome>)> done) {
  // Here `done` is called before PrintSheet returns, so callers must set their state first.
  if (!platform) return done(Fail("printing is not available here"));
  // The name, options and platform are copied into the frame, but `game` stays a reference and
  // must outlive the print.
  platform::StartDetached(Printing(platform, name, game, options, std::move(done)));
}

// The name is taken by value because the coroutine uses it after suspending; `files` and `game`
// must outlive the task.
platform::Task<Result<platform::Bytes>> ReadPictureRecord(platform::FileSystem& files,
                                                          std::string name,
                                                          const content::GameService& game) {
  if (content::Constants::IsImportName(name)) {
    // Checked before the name becomes part of a file path.
    if (!picture::ProgressFile::PathFor(name)) co_return Fail("not a picture name: " + name);
    auto bytes = co_await files.ReadAll("import/" + name + ".bytes");
    if (!bytes) co_return std::unexpected(bytes.error());
    co_return std::move(*bytes);
  }
  // The picture's position in the catalogue table is also its record number in the container, so
  // the two must keep the same order.
  const auto index = game.Data.Pictures.IndexOf(name);
  if (!index) co_return Fail("'" + name + "' is not in the catalogue");
  auto container =
      co_await content::CatalogueContainer::OpenAsync(files, content::GameService::ContainerFile);
  if (!container) co_return std::unexpected(container.error());
  auto bytes = co_await container->ReadRecordBytesAsync(*index);
  if (!bytes) co_return std::unexpected(bytes.error());
  co_return std::move(*bytes);
}

}  // namespace tinfold::popups
