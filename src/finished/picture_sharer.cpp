/*
 * Makes a shared file's bytes on a worker, writes them under the shared folder and has the share
 * target keep a copy. The three share methods differ in what makes the bytes, in the file they
 * write and in whether it is opened afterwards; all go through Sharing and then Deliver. Pictures
 * and time-lapses start detached and report through a callback, while a sheet's task is returned
 * to its caller. The outcome's Folder is what OpenFolder later needs.
 */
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
  // Without a target or a folder, failed runs right away, inside this call. When the folder does
  // open, nothing is called back.
  if (!target || outcome.Folder.empty()) return failed(NoFileManagerMessage);
  target->OpenFolder(outcome.Folder, [failed = std::move(failed)](Result<void> opened) {
    if (opened) return;
    platform::LogInfo("folder not shown: ", opened.error().Message);
    failed(NoFileManagerMessage);
  });
}

namespace {

std::string FolderOf(const std::string& location) {
  // "a/b.png" gives "a". A location with no slash, or with its last slash at the start, gives an
  // empty folder, which OpenFolder answers with its failure message.
  const auto slash = location.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : location.substr(0, slash);
}

// The platform objects a share uses; they live as long as the process, not the sharer.
struct SharePlatform {
  platform::FileSystem* Files;
  // May be null; Deliver then stops after writing the file.
  platform::ShareTarget* Share;
  platform::TaskRunner* Tasks;
};

// Writes `bytes` to `path` and keeps a copy named after `name` where the player keeps
// pictures; `open`: hands the file to the share target as well.
platform::Task<Result<ShareOutcome>> Deliver(SharePlatform p, const char* path, std::string name,
                                             bool open, platform::Bytes bytes) {
  // The start-up pipeline makes the folder; made again here in case it went since.
  if (auto folder = co_await p.Files->CreateFolder(PictureSharer::SharedFolder); !folder) {
    co_return std::unexpected(folder.error());
  }
  // The file must be written before the steps below, since SaveCopy and Open both work from path.
  // A failure here ends the share with an error; later failures only change the outcome.
  if (auto written = co_await p.Files->WriteAll(path, std::move(bytes)); !written) {
    co_return std::unexpected(written.error());
  }
  if (!p.Share) {
    std::string where = std::string(path) + " in the game's data folder";
    // Folder stays empty because there is no target that could show it.
    co_return ShareOutcome{where, {}, false, PictureSharer::SavedMessage(where)};
  }
  auto copy = co_await p.Share->SaveCopy(path, name);
  if (!copy) platform::LogInfo("no copy of the shared picture: ", copy.error().Message);
  ShareOutcome outcome;
  // Without a copy, the location and folder fall back to those of the file written above, so the
  // player is still told a place that exists.
  outcome.Location = copy ? copy->Shown : p.Share->LocationOf(path);
  outcome.Folder = copy ? copy->Folder : FolderOf(p.Share->LocationOf(path));
  outcome.Message = PictureSharer::SavedMessage(outcome.Location);
  if (open) {
    // Opens the file at path, not the copy. If that fails the share still succeeds: Opened stays
    // false and the message says that no program was found.
    auto opened = co_await p.Share->Open(path);
    outcome.Opened = opened.has_value();
    if (!opened) {
      platform::LogInfo("shared file not opened: ", opened.error().Message);
      outcome.Message = PictureSharer::NotOpenedMessage(outcome.Location);
    }
  }
  co_return outcome;
}

// Makes the file's bytes on a worker, then delivers them.
platform::Task<Result<ShareOutcome>> Sharing(SharePlatform p, const char* path, std::string name,
                                             bool open,
                                             std::function<Result<platform::Bytes>()> make) {
  // make runs off the main thread, so it has to own or share what it reads. path is kept as a bare
  // pointer across the waits; the callers pass the class's string constants, which last for the
  // whole program.
  auto bytes = co_await p.Tasks->Background(std::move(make));
  // A starting value that both branches below replace.
  Result<ShareOutcome> outcome = std::unexpected(Error{});
  if (bytes) {
    outcome = co_await Deliver(p, path, std::move(name), open, std::move(*bytes));
  } else {
    outcome = std::unexpected(bytes.error());
  }
  // Failures from making the bytes, creating the folder and writing all arrive here, so each is
  // logged once.
  if (!outcome) platform::LogWarning("share failed: ", outcome.error().Message);
  co_return outcome;
}

// A share runs to its end when the screen that asked for it closes; only `done` is the
// caller's to drop.
platform::Task<void> Reported(platform::Task<Result<ShareOutcome>> sharing,
                              std::function<void(Result<ShareOutcome>)> done) {
  // The task and done are taken by value and so live in this coroutine's frame, which keeps them
  // valid after the starting method has returned.
  auto outcome = co_await std::move(sharing);
  done(std::move(outcome));
}

}  // namespace

void PictureSharer::ShareAsync(ShareRequest request,
                               std::function<void(Result<ShareOutcome>)> done) {
  // Copied before the request is moved into the lambda, which leaves request.Name unspecified.
  std::string name = request.Name;
  auto work = [request = std::move(request)]() -> Result<platform::Bytes> {
    auto image = ShareImage::Make(request.View, request.Colors, request.Shape);
    if (!image) return std::unexpected(image.error());
    return codec::EncodePng(*image);
  };
  // Passes pointers to the platform objects instead of this, so the detached share doesn't depend
  // on the sharer staying alive.
  platform::StartDetached(Reported(
      Sharing({&files, target, &runner}, SharedFile, std::move(name), false, std::move(work)),
      std::move(done)));
}

void PictureSharer::ShareTimelapseAsync(std::string name, ViewData view,
                                        std::shared_ptr<const ReplayOrder> order,
                                        std::function<void(Result<ShareOutcome>)> done) {
  // order must not be null, as it is dereferenced on the worker; the shared pointer keeps the
  // replay order alive until then.
  auto work = [view = std::move(view), order = std::move(order)]() -> Result<platform::Bytes> {
    return EncodeTimelapseGif(view, order->Order);
  };
  platform::StartDetached(Reported(
      Sharing({&files, target, &runner}, TimelapseFile, std::move(name), false, std::move(work)),
      std::move(done)));
}

platform::Task<Result<ShareOutcome>> PictureSharer::ShareSheet(
    std::string name, std::function<Result<platform::Bytes>()> make) {
  // Not detached and without a callback: the caller awaits the task and gets the outcome or error
  // from it. The true asks Deliver to open the sheet.
  return Sharing({&files, target, &runner}, SheetFile, std::move(name), true, std::move(make));
}

}  // namespace tinfold::finished
