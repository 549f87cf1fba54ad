#include "finished/picture_sharer.hpp"

#include <utility>

#include "codec/png_encoder.hpp"
#include "finished/share_image.hpp"
#include "platform/log.hpp"

namespace tinfold::finished {

std::string PictureSharer::SavedMessage(const std::string& location) {
  return "Saved to " + location;
}

std::string PictureSharer::NotOpenedMessage(const std::string& location) {
  return "Saved to " + location + " (no program to open it was found)";
}

void PictureSharer::OpenFolder(const ShareOutcome& outcome,
                               std::function<void(std::string)> failed) {
  if (!target || outcome.Folder.empty()) return failed(NoFileManagerMessage);
  target->OpenFolder(outcome.Folder, [failed = std::move(failed)](Result<void> opened) {
    if (opened) return;
    platform::LogInfo("folder not shown: ", opened.error().Message);
    failed(NoFileManagerMessage);
  });
}

namespace {

std::string FolderOf(const std::string& location) {
  const auto slash = location.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : location.substr(0, slash);
}

// Writes `bytes` to `path` and keeps a copy named after `name` where the player keeps
// pictures; `open`: hands the file to `share` as well. The callbacks hold the platform
// objects, which live as long as the process, not the sharer.
void Deliver(platform::FileSystem* fs, platform::ShareTarget* share, const char* path,
             std::string name, bool open, Result<platform::Bytes> bytes,
             std::function<void(Result<ShareOutcome>)> done) {
  auto fail = [done](Error error) {
    platform::LogWarning("share failed: ", error.Message);
    done(std::unexpected(std::move(error)));
  };
  if (!bytes) return fail(bytes.error());
  // The start-up pipeline makes the folder; made again here in case it went since.
  fs->CreateFolder(PictureSharer::SharedFolder, [fs, share, path, open, fail, done, name,
                                                 bytes = std::move(*bytes)](
                                                    Result<void> folder) mutable {
    if (!folder) return fail(folder.error());
    fs->WriteAll(
        path, std::move(bytes), [share, path, open, fail, done, name](Result<void> written) {
          if (!written) return fail(written.error());
          if (!share) {
            std::string where = std::string(path) + " in the game's data folder";
            return done(ShareOutcome{where, {}, false, PictureSharer::SavedMessage(where)});
          }
          share->SaveCopy(path, name, [share, path, open, done](Result<platform::SavedCopy> copy) {
            if (!copy) platform::LogInfo("no copy of the shared picture: ", copy.error().Message);
            ShareOutcome outcome;
            outcome.Location = copy ? copy->Shown : share->LocationOf(path);
            outcome.Folder = copy ? copy->Folder : FolderOf(share->LocationOf(path));
            outcome.Message = PictureSharer::SavedMessage(outcome.Location);
            if (!open) return done(std::move(outcome));
            share->Open(path, [outcome, done](Result<void> opened) mutable {
              outcome.Opened = opened.has_value();
              if (!opened) {
                platform::LogInfo("shared file not opened: ", opened.error().Message);
                outcome.Message = PictureSharer::NotOpenedMessage(outcome.Location);
              }
              done(std::move(outcome));
            });
          });
        });
  });
}

}  // namespace

void PictureSharer::ShareAsync(ShareRequest request,
                               std::function<void(Result<ShareOutcome>)> done) {
  std::string name = request.Name;
  auto work = [request = std::move(request)]() -> Result<platform::Bytes> {
    auto image = ShareImage::Make(request.View, request.Colors, request.Shape);
    if (!image) return std::unexpected(image.error());
    return codec::EncodePng(*image);
  };
  platform::RunAsync(runner, std::move(work),
                     [fs = &files, share = target, name = std::move(name),
                      done = std::move(done)](Result<platform::Bytes> png) mutable {
                       Deliver(fs, share, SharedFile, std::move(name), false, std::move(png),
                               std::move(done));
                     });
}

void PictureSharer::ShareTimelapseAsync(std::string name, ViewData view,
                                        std::shared_ptr<const ReplayOrder> order,
                                        std::function<void(Result<ShareOutcome>)> done) {
  auto work = [view = std::move(view), order = std::move(order)]() -> Result<platform::Bytes> {
    return EncodeTimelapseGif(view, order->Order);
  };
  platform::RunAsync(runner, std::move(work),
                     [fs = &files, share = target, name = std::move(name),
                      done = std::move(done)](Result<platform::Bytes> gif) mutable {
                       Deliver(fs, share, TimelapseFile, std::move(name), false, std::move(gif),
                               std::move(done));
                     });
}

void PictureSharer::ShareSheetAsync(std::string name, std::function<Result<platform::Bytes>()> make,
                                    std::function<void(Result<ShareOutcome>)> done) {
  platform::RunAsync(runner, std::move(make),
                     [fs = &files, share = target, name = std::move(name),
                      done = std::move(done)](Result<platform::Bytes> pdf) mutable {
                       Deliver(fs, share, SheetFile, std::move(name), true, std::move(pdf),
                               std::move(done));
                     });
}

}  // namespace tinfold::finished
