/*
 * Renders a picture to PNG on a worker, writes it to the shared folder, then has it copied and
 * opened by the system. The steps form a chain of callbacks, each started by the result of the one
 * before. Failures up to the write go through `fail`, which logs them and passes the error to
 * `done`; after the write, a failed copy or open only changes the outcome's location and message.
 */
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

void PictureSharer::ShareAsync(ShareRequest request,
                               std::function<void(Result<ShareOutcome>)> done) {
  // The callbacks hold the platform objects, which live as long as the process, not
  // the sharer.
  auto* fs = &files;
  auto* share = target;
  auto fail = [done](Error error) {
    platform::LogWarning("share failed: ", error.Message);
    done(std::unexpected(std::move(error)));
  };
  // Taken before `request` is moved into the worker's function; the name is needed again for the
  // copy, after the worker has finished.
  std::string name = request.Name;
  platform::RunAsync(
      runner,
      [request = std::move(request)]() -> Result<platform::Bytes> {
        auto image = ShareImage::Make(request.View, request.Colors, request.Shape);
        if (!image) return std::unexpected(image.error());
        return codec::EncodePng(*image);
      },
      [fs, share, fail, done, name = std::move(name)](Result<platform::Bytes> png) {
        if (!png) return fail(png.error());
        // The start-up pipeline makes the folder; made again here in case it went since.
        fs->CreateFolder(SharedFolder, [fs, share, fail, done, name,
                                        png = std::move(*png)](Result<void> folder) mutable {
          if (!folder) return fail(folder.error());
          fs->WriteAll(SharedFile, std::move(png), [share, fail, done, name](Result<void> written) {
            if (!written) return fail(written.error());
            // Without a share target the written file is the whole result: it counts as a success
            // with `Opened` false.
            if (!share) {
              std::string where = std::string(SharedFile) + " in the game's data folder";
              return done(ShareOutcome{where, false, SavedMessage(where)});
            }
            share->SaveCopy(SharedFile, name, [share, done](Result<std::string> copy) {
              if (!copy) platform::LogInfo("no copy of the shared picture: ", copy.error().Message);
              // A failed copy is only logged; the player is then told the location of the shared
              // file itself.
              auto where = copy ? *copy : share->LocationOf(SharedFile);
              // The shared file is opened, not the copy, so opening does not depend on the copy
              // having worked.
              share->Open(SharedFile, [where, done](Result<void> opened) {
                if (!opened) {
                  platform::LogInfo("shared picture not opened: ", opened.error().Message);
                  return done(ShareOutcome{where, false, SavedMessage(where)});
                }
                done(ShareOutcome{where, true, OpenedMessage(where)});
              });
            });
          });
        });
      });
}

}  // namespace tinfold::finished
