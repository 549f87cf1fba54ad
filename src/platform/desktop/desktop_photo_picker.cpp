/*
 * Gets one photo path from the player, through the desktop portal's file chooser over D-Bus or
 * through a chooser program whose printed path is read from a pipe. PickPhoto hands this blocking
 * work to RunAsync and tries the choosers in turn. An empty optional means that a chooser could
 * not be used and the next one is due, while a PhotoChoice, even one without a path, ends the
 * search. When no chooser works the result is NoChooser; PhotoFiles separately lists the photos of
 * the pictures and home folders.
 */
#include "platform/desktop/desktop_photo_picker.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "platform/desktop/session_bus.hpp"
#include "platform/log.hpp"

extern char** environ;

namespace tinfold::platform {

namespace {

constexpr const char* Title = "Choose a photo";

// Compares the extension in lower case, so "IMG_1.JPG" counts as a photo. The lambda takes
// unsigned char because std::tolower is undefined for negative values.
bool IsPhotoName(const std::filesystem::path& path) {
  auto ext = path.extension().string();
  std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Runs a chooser program and reads the path it prints; nullopt when it cannot start.
std::optional<PhotoChoice> RunChooser(const std::vector<std::string>& words) {
  int pipeFds[2];
  // Both ends close themselves when the chooser is executed; only the copy that dup2 places on its
  // standard output stays open there, since dup2 does not carry the close-on-exec flag over.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read loop below would never see the end of the
  // output after the chooser exits.
  close(pipeFds[1]);
  if (started != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > 65536) break;  // no path is this long
  }
  // Closed before the wait: a chooser still writing after the size limit then gets a broken pipe
  // instead of blocking on a full one, which would leave waitpid stuck.
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // 127: the program (a shell script front end, say) could not run its tool.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return std::nullopt;
  // The chooser ran but gave no absolute path, as when the player cancels. This is Nothing rather
  // than nullopt, so that PickPhoto does not open a second chooser after a cancelled one.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty() || out.front() != '/') {
    return PhotoChoice{PhotoChoice::Kind::Nothing, {}};
  }
  return PhotoChoice{PhotoChoice::Kind::Chosen, out};
}

struct PortalAnswer {
  bool answered = false;
  PhotoChoice choice{};
};

// Handles the portal's Response signal while AskPortal pumps the bus. It marks the answer as given
// before parsing, so a cancelled or malformed response still ends AskPortal's loop and merely
// leaves the choice at its default.
int OnPortalResponse(sd_bus_message* message, void* data, sd_bus_error*) {
  auto& answer = *static_cast<PortalAnswer*>(data);
  answer.answered = true;
  std::uint32_t response = 2;
  if (sd_bus_message_read(message, "u", &response) < 0 || response != 0) return 0;
  if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return 0;
  // The results are a dictionary of names to variants. Entries other than "uris" must have their
  // value skipped and the entry closed before the next one can be entered.
  while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
    const char* key = nullptr;
    if (sd_bus_message_read(message, "s", &key) < 0) return 0;
    if (std::string_view(key) == "uris" && sd_bus_message_enter_container(message, 'v', "as") > 0) {
      char** uris = nullptr;
      if (sd_bus_message_read_strv(message, &uris) >= 0 && uris && uris[0]) {
        auto path = DesktopPhotoPicker::PathOfFileUri(uris[0]);
        if (!path.empty()) answer.choice = PhotoChoice{PhotoChoice::Kind::Chosen, path};
      }
      // sd_bus_message_read_strv allocates both the array and its strings, and the caller frees
      // them. Only the first address was used, as one photo is wanted.
      for (char** u = uris; u && *u; ++u) free(*u);
      free(uris);
      return 0;
    }
    if (sd_bus_message_skip(message, "v") < 0) return 0;
    sd_bus_message_exit_container(message);
  }
  return 0;
}

// The desktop portal's file chooser; nullopt when the session bus has no portal.
std::optional<PhotoChoice> AskPortal() {
  SessionBus session = OpenSessionBus();
  if (!session) return std::nullopt;
  sd_bus* bus = session.get();

  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus, &unique) < 0 || !unique || unique[0] != ':') return std::nullopt;
  // The portal derives the request's object path from the caller's bus name and token: ":1.42"
  // loses its colon and becomes "1_42", giving ".../request/1_42/tinfold123" for the token
  // "tinfold123". The same token must go into the call as handle_token, or the signal would arrive
  // on another path.
  std::string sender(unique + 1);
  std::ranges::replace(sender, '.', '_');
  std::random_device seed;
  const std::string token = "tinfold" + std::to_string(seed() % 1000000000u);
  const std::string request = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;

  // Subscribed before the call, so an answer cannot slip past.
  PortalAnswer answer;
  sd_bus_slot* slot = nullptr;
  if (sd_bus_match_signal(bus, &slot, "org.freedesktop.portal.Desktop", request.c_str(),
                          "org.freedesktop.portal.Request", "Response", OnPortalResponse,
                          &answer) < 0) {
    return std::nullopt;
  }
  // Declared after the session and the answer, so it is destroyed first: the subscription ends
  // while the bus and the object its callback writes to still exist.
  struct SlotCloser {
    sd_bus_slot* slot;
    ~SlotCloser() { sd_bus_slot_unref(slot); }
  } slotCloser{slot};

  sd_bus_message* call = nullptr;
  if (sd_bus_message_new_method_call(bus, &call, "org.freedesktop.portal.Desktop",
                                     "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.portal.FileChooser", "OpenFile") < 0) {
    return std::nullopt;
  }
  // Arguments follow the signature "ssa{sv}": an empty parent window, the title, then the options.
  // The one filter, "Photos", has two rules, and the 1 in front of each marks a MIME type rather
  // than a file pattern. The chain stops at the first failure, and the call is then not sent.
  bool built = sd_bus_message_append(call, "ss", "", Title) >= 0 &&
               sd_bus_message_open_container(call, 'a', "{sv}") >= 0 &&
               sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str()) >= 0 &&
               sd_bus_message_append(call, "{sv}", "modal", "b", 1) >= 0 &&
               sd_bus_message_open_container(call, 'e', "sv") >= 0 &&
               sd_bus_message_append(call, "s", "filters") >= 0 &&
               sd_bus_message_open_container(call, 'v', "a(sa(us))") >= 0 &&
               sd_bus_message_append(call, "a(sa(us))", 1, "Photos", 2, 1u, "image/png", 1u,
                                     "image/jpeg") >= 0 &&
               sd_bus_message_close_container(call) >= 0 &&
               sd_bus_message_close_container(call) >= 0 &&
               sd_bus_message_close_container(call) >= 0;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // The ten seconds bound only the portal's acceptance of the request; the player's choice comes
  // later as the signal. A failure here returns nullopt, so the chooser programs get their turn.
  int called = built ? sd_bus_call(bus, call, 10 * 1000000ull, &error, &reply) : -1;
  sd_bus_message_unref(call);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  if (called < 0) return std::nullopt;

  // The player takes as long as they like; the portal answers once.
  while (!answer.answered) {
    // A positive result means something was handled and more may be queued, so the loop goes round
    // without sleeping. Only at 0 does it wait, without a time limit, for new traffic.
    int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) break;
    if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) break;
  }
  return answer.choice;
}

}  // namespace

// Finds the pictures folder from the user's directory settings, taking the first usable line. With
// HOME=/home/me, the value "$HOME/Photos" gives "/home/me/Photos". A missing settings file or a
// value that is not absolute leads to "/home/me/Pictures"; without HOME there is no answer.
std::optional<std::string> PicturesFolder(const EnvironmentLookup& environment) {
  auto home = environment("HOME");
  if (!home) return std::nullopt;
  // user-dirs.dirs holds lines such as XDG_PICTURES_DIR="$HOME/Pictures".
  auto config = environment("XDG_CONFIG_HOME").value_or(*home + "/.config");
  std::ifstream dirs(config + "/user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    // The length check makes sure that the closing quote is not the opening one: the key alone has
    // 18 characters and also ends in a quote.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) value = *home + value.substr(5);
    if (!value.empty() && value.front() == '/') return value;
  }
  return *home + "/Pictures";
}

std::string DesktopPhotoPicker::PathOfFileUri(const std::string& uri) {
  constexpr std::string_view prefix = "file://";
  if (!uri.starts_with(prefix)) return {};
  std::string path;
  for (std::size_t i = prefix.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(uri[i + 1]) &&
        std::isxdigit(uri[i + 2])) {
      path += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return {};
  return path;
}

void DesktopPhotoPicker::PickPhoto(std::function<void(PhotoChoice)> done) {
  const bool hasBus = environment("DBUS_SESSION_BUS_ADDRESS").has_value();
  const std::string home = environment("HOME").value_or("/");
  // The work captures copies of what it needs rather than this, so it does not read the picker's
  // members while it runs.
  RunAsync(
      runner,
      [hasBus, home, ask = systemChooser] {
        if (!ask) return PhotoChoice{PhotoChoice::Kind::NoChooser, {}};
        if (hasBus) {
          if (auto choice = AskPortal()) return *choice;
        }
        // Both spellings of each extension are listed because the patterns are matched with regard
        // to case.
        if (auto choice = RunChooser({"zenity", "--file-selection", std::string("--title=") + Title,
                                      "--file-filter=Photos | *.png *.jpg *.jpeg *.PNG *.JPG "
                                      "*.JPEG"})) {
          return *choice;
        }
        if (auto choice = RunChooser(
                {"kdialog", "--title", Title, "--getopenfilename", home, "image/png image/jpeg"})) {
          return *choice;
        }
        LogInfo("no photo chooser on this desktop: offering the game's own list");
        return PhotoChoice{PhotoChoice::Kind::NoChooser, {}};
      },
      std::move(done));
}

bool DesktopPhotoPicker::IsReadableFile(const std::string& path) const {
  // Only a regular file is opened (a device is never touched), and opened, not only
  // looked at: a file without read access is no answer either.
  struct stat seen {};
  if (::stat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return false;
  // The name may point to something else since the stat above, so the opened file is checked again
  // through its descriptor. O_NONBLOCK keeps a FIFO that took its place from blocking the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

// Lists photos directly inside the two folders, without descending. Each folder is sorted by
// itself, so the pictures folder's files stay ahead of those in the home folder. A folder that
// cannot be opened adds nothing.
std::vector<std::string> DesktopPhotoPicker::PhotoFiles() const {
  std::vector<std::string> folders;
  auto home = environment("HOME");
  if (auto pictures = PicturesFolder(environment)) folders.push_back(*pictures);
  if (home) folders.push_back(*home);
  std::vector<std::string> files;
  for (const auto& folder : folders) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->is_regular_file(ec) && IsPhotoName(it->path())) found.push_back(it->path().string());
    }
    std::ranges::sort(found);
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

}  // namespace tinfold::platform
