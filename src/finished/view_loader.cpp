#include "finished/view_loader.hpp"

#include <utility>

#include "content/catalogue_container.hpp"
#include "content/constants.hpp"
#include "platform/log.hpp"

namespace tinfold::finished {

namespace {

// Logs the failure once, where the loader knows what it was loading.
std::function<void(Result<ViewData>)> Logged(std::string what,
                                             std::function<void(Result<ViewData>)> done) {
  return [what = std::move(what), done = std::move(done)](Result<ViewData> view) {
    if (!view) platform::LogWarning("view record of ", what, " not loaded: ", view.error().Message);
    done(std::move(view));
  };
}

}  // namespace

std::size_t ViewLoader::CataloguePosition(const content::GameData& data, const std::string& name) {
  return data.Pictures.IndexOf(name).value_or(data.Pictures.Size());
}

std::string ViewLoader::ImportPath(const std::string& pictureName) {
  return std::string(ImportFolder) + "/" + pictureName + ".bytes";
}

void ViewLoader::LoadAsync(const content::GameData& data, const std::string& pictureName,
                           std::function<void(Result<ViewData>)> done) {
  if (content::Constants::IsImportName(pictureName)) {
    LoadImportAsync(pictureName, std::move(done));
  } else {
    LoadDataAsync(data, pictureName, std::move(done));
  }
}

void ViewLoader::LoadDataAsync(const content::GameData& data, const std::string& pictureName,
                               std::function<void(Result<ViewData>)> done) {
  auto position = CataloguePosition(data, pictureName);
  done = Logged(pictureName, std::move(done));
  content::CatalogueContainer::OpenAsync(
      files, ContainerFile,
      [tasks = &runner, position, done](Result<content::CatalogueContainer> container) mutable {
        if (!container) return done(std::unexpected(container.error()));
        // The container object only names the file; the read keeps what it needs.
        container->ReadRecordBytesAsync(position,
                                        [tasks, done](Result<platform::Bytes> bytes) mutable {
                                          Decode(*tasks, std::move(bytes), std::move(done));
                                        });
      });
}

void ViewLoader::LoadImportAsync(const std::string& pictureName,
                                 std::function<void(Result<ViewData>)> done) {
  done = Logged(pictureName, std::move(done));
  files.ReadAll(ImportPath(pictureName),
                [tasks = &runner, done](Result<platform::Bytes> bytes) mutable {
                  Decode(*tasks, std::move(bytes), std::move(done));
                });
}

void ViewLoader::LoadOrderAsync(const std::string& pictureName, const ViewData& view,
                                std::function<void(std::shared_ptr<const ReplayOrder>)> done) {
  auto path = picture::PaintHistory::PathFor(pictureName);
  auto make = [tasks = &runner, view,
               done = std::move(done)](Result<platform::Bytes> bytes) mutable {
    auto work = [view = std::move(view), bytes = std::move(bytes)]() {
      auto recorded = bytes ? picture::PaintHistory::Decode(*bytes)
                            : Result<picture::PaintHistory>(std::unexpected(bytes.error()));
      return std::make_shared<const ReplayOrder>(ReplayOrder::For(view, recorded));
    };
    platform::RunAsync(*tasks, std::move(work), std::move(done));
  };
  if (!path) return make(std::unexpected(path.error()));
  files.ReadAll(*path, std::move(make));
}

void ViewLoader::Decode(platform::TaskRunner& runner, Result<platform::Bytes> bytes,
                        std::function<void(Result<ViewData>)> done) {
  if (!bytes) return done(std::unexpected(bytes.error()));
  // The reader takes the header at once and copies the block for the worker, so the
  // bytes need only live through this call.
  picture::BinaryReader reader(*bytes);
  ViewData::FromBinaryReaderAsync(reader, runner, std::move(done));
}

}  // namespace tinfold::finished
