/*
 * Hands files of the data folder to the desktop's handler and copies them into the player's
 * pictures folder. Open and SaveCopy first normalize the data path; a path that fails there is
 * reported through PostToMain and no job starts. The remaining work runs through RunAsync, with
 * jobs that capture values and never the object itself. SaveCopy's result carries the folder that
 * OpenFolder can later show.
 */
#include "platform/desktop/xdg_share_target.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/data_path.hpp"
#include "platform/desktop/desktop_handler.hpp"
#include "platform/desktop/desktop_photo_picker.hpp"

namespace tinfold::platform {

namespace {

// Picture names are the catalogue's keys or "ipx_N"; anything else becomes '_' in a file
// name.
std::string FileNamePart(const std::string& name) {
  // Works byte by byte, so "a/b c" becomes "a_b_c". Slashes and dots are replaced too, so a name
  // can neither add a folder step nor pass for an extension.
  std::string part;
  for (char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    part += plain ? c : '_';
  }
  return part.empty() ? std::string("picture") : part;
}

// Reads the whole source before it creates anything, so an unreadable source leaves no empty copy
// behind.
Result<std::string> CopyIntoPictures(const std::string& source, const std::string& folder,
                                     const std::string& stem) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Fail("the folder " + folder + " cannot be made: " + ec.message());
  std::ifstream in(source, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // A source that does not open has the fail flag set without end of file; an empty file passes
  // and gives an empty copy.
  if (!in.eof() && in.fail()) return Fail("the shared file cannot be read: " + source);
  // The copy keeps the shared file's kind: a picture or an animation.
  const std::string extension = std::filesystem::path(source).extension().string();
  // The first try has no number, the second ends in "-2": "ipx_3-2021-05-03.png", then
  // "ipx_3-2021-05-03-2.png".
  for (int n = 1; n < 10000; ++n) {
    const std::string path =
        folder + "/" + stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
    // O_EXCL makes the check for a taken name and the creation one step. Only a taken name moves
    // on to the next number; another error, such as a folder without write permission, would
    // repeat for each number and ends the search.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail("the copy " + path + " cannot be made: " + std::strerror(errno));
    }
    std::size_t written = 0;
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from where it stopped.
    while (written < bytes.size()) {
      const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      written += static_cast<std::size_t>(got);
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno before the message is built.
    const int error = errno;
    ::close(fd);
    if (!ok) {
      ::unlink(path.c_str());
      return Fail("the copy " + path + " cannot be written: " + std::strerror(error));
    }
    return path;
  }
  return Fail("no free name for the copy in " + folder);
}

}  // namespace

XdgShareTarget::XdgShareTarget(std::string dataFolder, TaskRunner& runner, std::string program,
                               EnvironmentLookup environment, std::function<std::string()> today)
    : dataFolder(std::move(dataFolder)),
      runner(runner),
      program(std::move(program)),
      environment(std::move(environment)),
      today(std::move(today)) {
  // The parameter of the same name has been moved from, hence "this->". Without trailing slashes
  // the later joins with "/" give a single separator; a lone "/" is left as it is.
  std::error_code ec;
  auto absolute = std::filesystem::absolute(this->dataFolder, ec);
  if (!ec) this->dataFolder = absolute.lexically_normal().string();
  while (this->dataFolder.size() > 1 && this->dataFolder.back() == '/') this->dataFolder.pop_back();
}

std::string XdgShareTarget::LocationOf(const std::string& dataPath) const {
  auto canonical = NormalizeDataPath(dataPath);
  // A path that does not normalize is still joined as given, as this only builds text and opens
  // nothing.
  return dataFolder + "/" + (canonical ? *canonical : dataPath);
}

void XdgShareTarget::Open(const std::string& dataPath, std::function<void(Result<void>)> done) {
  auto canonical = NormalizeDataPath(dataPath);
  if (!canonical) {
    runner.PostToMain([done = std::move(done), error = canonical.error()]() mutable {
      done(std::unexpected(std::move(error)));
    });
    return;
  }
  RunAsync(
      runner,
      [program = program, path = dataFolder + "/" + *canonical]() -> Result<void> {
        // Only a file of ours, by its absolute path: never an option, never an address.
        if (!path.starts_with('/')) return Fail("not an absolute path: " + path);
        return RunDesktopHandler(program, path);
      },
      std::move(done));
}

void XdgShareTarget::SaveCopy(const std::string& dataPath, const std::string& name,
                              std::function<void(Result<SavedCopy>)> done) {
  auto canonical = NormalizeDataPath(dataPath);
  auto pictures = PicturesFolder(environment);
  if (!canonical || !pictures) {
    // When both are missing, the data path's error is the one reported.
    Error error = canonical ? Error{"no pictures folder (HOME is not set)"} : canonical.error();
    runner.PostToMain([done = std::move(done), error = std::move(error)]() mutable {
      done(std::unexpected(std::move(error)));
    });
    return;
  }
  // The captures are evaluated here, in the caller, so the date and the environment are read
  // before the job starts.
  RunAsync(
      runner,
      [source = dataFolder + "/" + *canonical, folder = *pictures + "/" + PicturesSubfolder,
       stem = FileNamePart(name) + "-" + today(),
       home = environment("HOME").value_or("")]() -> Result<SavedCopy> {
        auto copy = CopyIntoPictures(source, folder, stem);
        if (!copy) return std::unexpected(copy.error());
        // Shown in a short notice: a place below the home folder as the player's file
        // manager names it.
        std::string shown = *copy;
        // The added slash keeps "/home/ann" from matching "/home/anna/x.png". With that home,
        // "/home/ann/Pictures/Tinfold/a.png" is shown as "Pictures/Tinfold/a.png". The folder
        // beside it stays unshortened, since OpenFolder refuses a path that does not start with
        // '/'.
        if (!home.empty() && shown.starts_with(home + "/")) shown = shown.substr(home.size() + 1);
        return SavedCopy{shown, std::filesystem::path(*copy).parent_path().string()};
      },
      std::move(done));
}

void XdgShareTarget::OpenFolder(const std::string& folder, std::function<void(Result<void>)> done) {
  RunAsync(
      runner,
      [program = program, folder]() -> Result<void> {
        // With an error code, a folder that cannot be examined counts as no folder instead of
        // throwing inside the job.
        std::error_code ec;
        if (!folder.starts_with('/') || !std::filesystem::is_directory(folder, ec)) {
          return Fail("not a folder: " + folder);
        }
        return RunDesktopHandler(program, folder);
      },
      std::move(done));
}

std::string XdgShareTarget::LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own struct, where localtime would share one between threads.
  localtime_r(&now, &local);
  // Room for the ten characters of "2021-05-03" and the closing null.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace tinfold::platform
