#include "finished/picture_sharer.hpp"

#include <utility>

#include "codec/png_encoder.hpp"
#include "finished/share_image.hpp"
#include "platform/log.hpp"

namespace tinfold::finished {

std::string PictureSharer::OpenedMessage(const std::string& location) {
  return "Picture saved to " + location;
}

std::string PictureSharer::SavedMessage(const std::string& location) {
  return "Picture saved to " + location + " (no program to open it was found)";
}

namespace {

// Writes `bytes` to `path`, keeps a copy named after `name` where the player keeps pictures
// and hands the file to `share`. The callbacks hold the platform objects, which live as
// long as the process, not the sharer.
void Deliver(platform::FileSystem* fs, platform::ShareTarget* share, const char* path,
             std::string name, Result<platform::Bytes> bytes,
             std::function<void(Result<ShareOutcome>)> done) {
  auto fail = [done](Error error) {
    platform::LogWarning("share failed: ", error.Message);
    done(std::unexpected(std::move(error)));
  };
  if (!bytes) return fail(bytes.error());
  // The start-up pipeline makes the folder; made again here in case it went since.
  fs->CreateFolder(
      PictureSharer::SharedFolder,
      [fs, share, path, fail, done, name, bytes = std::move(*bytes)](Result<void> folder) mutable {
        if (!folder) return fail(folder.error());
        fs->WriteAll(path, std::move(bytes), [share, path, fail, done, name](Result<void> written) {
          if (!written) return fail(written.error());
          if (!share) {
            std::string where = std::string(path) + " in the game's data folder";
            return done(ShareOutcome{where, false, PictureSharer::SavedMessage(where)});
          }
          share->SaveCopy(path, name, [share, path, done](Result<std::string> copy) {
            if (!copy) platform::LogInfo("no copy of the shared picture: ", copy.error().Message);
            auto where = copy ? *copy : share->LocationOf(path);
            share->Open(path, [where, done](Result<void> opened) {
              if (!opened) {
                platform::LogInfo("shared picture not opened: ", opened.error().Message);
                return done(ShareOutcome{where, false, PictureSharer::SavedMessage(where)});
              }
              done(ShareOutcome{where, true, PictureSharer::OpenedMessage(where)});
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
                       Deliver(fs, share, SharedFile, std::move(name), std::move(png),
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
                       Deliver(fs, share, TimelapseFile, std::move(name), std::move(gif),
                               std::move(done));
                     });
}

void PictureSharer::ShareSheetAsync(std::string name, std::function<Result<platform::Bytes>()> make,
                                    std::function<void(Result<ShareOutcome>)> done) {
  platform::RunAsync(runner, std::move(make),
                     [fs = &files, share = target, name = std::move(name),
                      done = std::move(done)](Result<platform::Bytes> pdf) mutable {
                       Deliver(fs, share, SheetFile, std::move(name), std::move(pdf),
                               std::move(done));
                     });
}

}  // namespace tinfold::finished
