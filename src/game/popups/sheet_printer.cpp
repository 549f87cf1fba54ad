#include "game/popups/sheet_printer.hpp"

#include <memory>

#include "picture/binary_reader.hpp"
#include "picture/progress_file.hpp"
#include "records/catalogue_container.hpp"
#include "records/constants.hpp"
#include "sheet/sheet_picture.hpp"

namespace tinfold::popups {

namespace {

void MakeAndShare(const PrintPlatform& platform, std::string name, sheet::SheetOptions options,
                  Result<platform::Bytes> record,
                  std::function<void(Result<finished::ShareOutcome>)> done) {
  if (!record) return done(std::unexpected(record.error()));
  auto make = [name, options, bytes = std::move(*record)]() -> Result<platform::Bytes> {
    picture::BinaryReader reader(bytes);
    auto data = picture::PaintData::FromBinaryReader(reader);
    if (!data) return std::unexpected(data.error());
    return sheet::RenderSheet(sheet::SheetPictureOf(*data, name), options);
  };
  finished::PictureSharer sharer(*platform.Files, *platform.Tasks,
                                 platform.Share ? platform.Share() : nullptr);
  sharer.ShareSheetAsync(std::move(name), std::move(make), std::move(done));
}

}  // namespace

void PrintSheet(const PrintPlatform& platform, const std::string& name,
                const content::GameService& game, sheet::SheetOptions options,
                std::function<void(Result<finished::ShareOutcome>)> done) {
  if (!platform) return done(Fail("printing is not available here"));
  auto next = [platform, name, options, done](Result<platform::Bytes> record) mutable {
    MakeAndShare(platform, std::move(name), options, std::move(record), std::move(done));
  };
  ReadPictureRecord(*platform.Files, name, game, std::move(next));
}

void ReadPictureRecord(platform::FileSystem& files, const std::string& name,
                       const content::GameService& game,
                       std::function<void(Result<platform::Bytes>)> next) {
  if (content::Constants::IsImportName(name)) {
    if (!picture::ProgressFile::PathFor(name)) return next(Fail("not a picture name: " + name));
    files.ReadAll("import/" + name + ".bytes", std::move(next));
    return;
  }
  const auto index = game.Data.Pictures.IndexOf(name);
  if (!index) return next(Fail("'" + name + "' is not in the catalogue"));
  content::CatalogueContainer::OpenAsync(
      files, content::GameService::ContainerFile,
      [index = *index, next = std::move(next)](Result<content::CatalogueContainer> opened) mutable {
        if (!opened) return next(std::unexpected(opened.error()));
        // The container's table must outlive its read.
        auto container = std::make_shared<content::CatalogueContainer>(std::move(*opened));
        container->ReadRecordBytesAsync(
            index, [container, next = std::move(next)](Result<platform::Bytes> bytes) mutable {
              next(std::move(bytes));
            });
      });
}

}  // namespace tinfold::popups
