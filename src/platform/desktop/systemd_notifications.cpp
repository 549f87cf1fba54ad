/*
 * Shows reminders through the user's systemd: a timer unit starts a one-shot service that runs
 * notify-send, so the game need not be running when one is due. Scheduling and cancelling only
 * queue jobs, which write or remove the unit files and talk to systemctl. The service leaves the
 * shown notification's id in a file in the data folder, and CloseShown reads it later to close
 * that notification over D-Bus. The channel and the count of pending jobs are shared between
 * callers and jobs, and the mutex guards both.
 */
#include "platform/desktop/systemd_notifications.hpp"

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/desktop/atomic_file.hpp"
#include "platform/desktop/path_queue.hpp"
#include "platform/log.hpp"

namespace tinfold::platform {
namespace fs = std::filesystem;

namespace {

bool HasControlCharacter(const std::string& text) {
  // Read as unsigned, since the bytes of UTF-8 letters could be negative as plain char and would
  // pass for control characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// A path that a unit names outside ExecStart= (where nothing is unquoted).
Result<std::string> UnitPath(const std::string& path) {
  if (path.empty() || path.front() != '/' || HasControlCharacter(path) ||
      path.find('\\') != std::string::npos) {
    return Fail("a unit cannot name this path");
  }
  std::string out;
  // systemd expands '%' specifiers in unit files, so "/home/a%b" is written as "/home/a%%b".
  for (char c : path) out += c == '%' ? std::string("%%") : std::string(1, c);
  return out;
}

// A value that systemd takes as the rest of the line: one line, specifiers escaped.
std::string LineValue(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // A newline would begin a new directive and a backslash at the end would join the next line
    // on, so both become spaces.
    if (c < 0x20 || c == 0x7f || c == '\\') {
      out += ' ';
    } else if (c == '%') {
      out += "%%";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The program's absolute path when a bare name is found on PATH, else the name itself
// (the manager then looks in its own fixed folders when the timer fires).
std::string Resolve(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty and relative entries depend on the current folder, which is a different one when
    // systemd runs the service.
    if (folder.empty() || folder.front() != '/') continue;
    auto candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return program;
}

Bytes ToBytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  // Looks at the link itself, so a link whose target is gone still counts as existing and Remove
  // can clear it.
  return fs::exists(fs::symlink_status(path, ec));
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  // A file that is already gone is no error here and logs nothing.
  fs::remove(path, ec);
  if (ec) LogWarning("reminder: cannot remove ", path, ": ", ec.message());
}

}  // namespace

SystemdNotifications::SystemdNotifications(Options options, CommandRunner& commands,
                                           TaskRunner& runner)
    : options(std::move(options)), commands(commands), queue(std::make_shared<PathQueue>(runner)) {}

// Jobs hold a bare `this`, so destruction waits for every queued job, not just the running one.
// The task runner must therefore still be working at this point.
SystemdNotifications::~SystemdNotifications() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return pending == 0; });
}

void SystemdNotifications::Enqueue(std::function<void()> job) {
  {
    // Counted before the job is queued: it could otherwise finish first and take the count below
    // zero.
    std::lock_guard lock(mutex);
    ++pending;
  }
  queue->Add("reminder", [this, job = std::move(job)] {
    job();
    std::lock_guard lock(mutex);
    // Notified with the lock held, so the destructor cannot wake and destroy `idle` while this
    // call still uses it.
    if (--pending == 0) idle.notify_all();
  });
}

void SystemdNotifications::RegisterChannel(const NotificationChannel& registered) {
  // Jobs read the channel when they run, so a reminder already queued but not yet written takes
  // this one.
  std::lock_guard lock(mutex);
  channel = registered;
}

void SystemdNotifications::CancelAllDisplayed() {
  Enqueue([this] { CloseShown(); });
}

void SystemdNotifications::CancelAllScheduled() {
  Enqueue([this] { Remove(); });
}

void SystemdNotifications::Schedule(const ScheduledNotification& notification) {
  // The notification is captured by value because the job may run after the caller's object is
  // gone.
  Enqueue([this, notification] { Write(notification); });
}

// Quotes one argument so that systemd hands it to the program unchanged. For example, 50% "off" $5
// becomes "50%% \"off\" $$5" with the outer quotes included.
std::string SystemdNotifications::ExecArgument(const std::string& argument) {
  std::string out = "\"";
  for (unsigned char c : argument) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '%':  // a specifier
        out += "%%";
        break;
      case '$':  // an environment variable
        out += "$$";
        break;
      default:
        // A newline becomes \x0a, which keeps ExecStart= on a single line while the program still
        // receives the newline.
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Gives local time without a zone, as in "2031-03-09 18:05:00". The fixed widths matter: MakeUnits
// cuts the time of day out by position.
std::string SystemdNotifications::CalendarTime(std::chrono::local_seconds time) {
  using namespace std::chrono;
  auto day = floor<days>(time);
  year_month_day date{day};
  hh_mm_ss clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

Result<SystemdNotifications::Units> SystemdNotifications::MakeUnits(
    const ScheduledNotification& notification, const std::string& notifySend) const {
  NotificationChannel shownOn;
  {
    // Copied under the lock, so the texts below come from one channel even if another is
    // registered meanwhile.
    std::lock_guard lock(mutex);
    shownOn = channel;
  }
  auto idFile = UnitPath(options.DataFolder + "/" + ShownIdFile);
  if (!idFile) return std::unexpected(idFile.error());
  if (notifySend.empty() || HasControlCharacter(notifySend) ||
      HasControlCharacter(options.IconPath))
    return Fail("a unit cannot name this program or icon");

  // One entry per argument, each quoted separately below, so spaces in a title or text never split
  // it. A channel importance of 2 or less gives low urgency.
  std::vector<std::string> command = {
      notifySend,
      "--print-id",
      std::string("--app-name=") + ApplicationName,
      "--category=x-tinfold." + notification.Channel,
      shownOn.Importance <= 2 ? "--urgency=low" : "--urgency=normal",
  };
  if (!options.IconPath.empty()) command.push_back("--icon=" + options.IconPath);
  // Desktops that know the game's desktop entry start the game from a click on it.
  command.push_back(std::string("--hint=string:desktop-entry:") + DesktopEntry);
  command.push_back("--");  // a text never reads as an option
  command.push_back(notification.Title);
  command.push_back(notification.Text);
  // "-": a session without a notification service is no failure of the timer.
  std::string exec = "ExecStart=-";
  for (std::size_t i = 0; i < command.size(); ++i) {
    exec += (i ? " " : "") + ExecArgument(command[i]);
  }

  // A channel named "Daily" with the description "Come back" gives "Daily: Come back"; without a
  // name the application's name stands in.
  std::string description = shownOn.Name.empty() ? std::string(ApplicationName) : shownOn.Name;
  if (!shownOn.Description.empty()) description += ": " + shownOn.Description;

  // After the game is removed its units stay in the user's folder: they check for it.
  std::string condition;
  // systemd skips the service when the path of a ConditionPathExists= line is absent. Without a
  // known program path the line is left out and the service runs unconditionally.
  if (!options.GameProgram.empty()) {
    auto program = UnitPath(options.GameProgram);
    if (!program) return std::unexpected(program.error());
    condition = "ConditionPathExists=" + *program + "\n";
  }
  const std::string head =
      "# Written by Tinfold at every start; \"tinfold --no-reminder\" removes it.\n"
      "[Unit]\n"
      "Description=" +
      LineValue(description) + "\n" + condition + "\n";
  Units units;
  units.Service = head +
                  "[Service]\n"
                  "Type=oneshot\n" +
                  exec +
                  "\n"
                  // The id notify-send prints, so the next start can close the reminder.
                  "StandardOutput=truncate:" +
                  *idFile +
                  "\n"
                  "StandardError=null\n";

  auto at = CalendarTime(notification.FireTime);
  units.Timer = head +
                "[Timer]\n"
                "OnCalendar=" +
                at + "\n";
  // Position 11 is just past the date and its space: "2031-03-09 18:05:00" adds "*-*-* 18:05:00".
  // Several OnCalendar= lines add up, so the dated one stays in force beside the daily one.
  if (notification.RepeatDaily) units.Timer += "OnCalendar=*-*-* " + at.substr(11) + "\n";
  units.Timer += std::string("Unit=") + ServiceUnit +
                 "\n"
                 "\n"
                 "[Install]\n"
                 "WantedBy=timers.target\n";
  return units;
}

// True only when systemctl could be run and exited with 0; callers take false as no usable user
// manager.
bool SystemdNotifications::Systemctl(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {options.Systemctl, "--user"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto status = commands.Run(argv);
  return status && *status == 0;
}

void SystemdNotifications::CloseShown() {
  auto path = options.DataFolder + "/" + ShownIdFile;
  auto bytes = ReadWholeFile(path, 64);
  if (!bytes) return;  // none shown since the last start
  // Removed before the id is parsed, so unreadable content or a failed close is not tried again
  // next time.
  RemoveFile(path);
  std::uint32_t id = 0;
  auto first = reinterpret_cast<const char*>(bytes->data());
  // Parsing stops at the first character that is no digit, so "42\n" gives 42. An empty file gives
  // an error, and 0 is never a valid notification id.
  auto [end, ec] = std::from_chars(first, first + bytes->size(), id);
  if (ec != std::errc() || id == 0) return;
  // Without a notification service nothing is on screen; that is no failure.
  (void)commands.Run({options.Busctl, "--user", "--timeout=2", "call",
                      "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                      "org.freedesktop.Notifications", "CloseNotification", "u",
                      std::to_string(id)});
}

void SystemdNotifications::Remove() {
  if (options.UnitFolder.empty()) return;
  auto timer = options.UnitFolder + "/" + TimerUnit;
  auto service = options.UnitFolder + "/" + ServiceUnit;
  auto link = options.UnitFolder + "/" + WantsFolder + "/" + TimerUnit;
  // With none of the three present there is nothing to undo, and no systemctl process is started.
  if (!Exists(timer) && !Exists(service) && !Exists(link)) return;
  // Comes before the deletions, because systemctl needs the unit file to disable it, and --now
  // also stops a timer that is still waiting.
  bool managed = Systemctl({"disable", "--now", TimerUnit});
  // The link is in the list for the case where no manager answered and `disable` did not take it
  // away. It goes first, so that it never points at a deleted timer.
  for (const auto& path : {link, timer, service}) {
    if (Exists(path)) RemoveFile(path);
  }
  // When `disable` failed, a reload is not attempted either.
  if (managed) Systemctl({"daemon-reload"});
}

// Does by hand what `systemctl enable` would: a link in the wants folder makes the user's manager
// start the timer when it next comes up.
void SystemdNotifications::LinkByHand() {
  auto wants = options.UnitFolder + "/" + WantsFolder;
  auto link = wants + "/" + TimerUnit;
  auto target = options.UnitFolder + "/" + TimerUnit;
  std::error_code ec;
  // A link that already points at this timer is left alone; one with another target is replaced
  // below.
  if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == target) return;
  fs::create_directories(wants, ec);
  // Made beside the link and renamed over it, so the link is never missing or half made.
  auto temporary = wants + "/" + TemporaryFilePrefix + std::to_string(::getpid()) + "-" + TimerUnit;
  // A leftover of the same name, from an earlier process with this id, would make create_symlink
  // fail.
  fs::remove(temporary, ec);
  fs::create_symlink(target, temporary, ec);
  if (!ec) fs::rename(temporary, link, ec);
  if (ec) {
    fs::remove(temporary, ec);
    LogWarning("reminder: cannot link the timer: ", ec.message());
  }
}

void SystemdNotifications::Write(const ScheduledNotification& notification) {
  if (options.UnitFolder.empty()) {
    LogWarning("reminder: no configuration folder for the timer");
    return;
  }
  auto notifySend = Resolve(options.NotifySend);
  // Only a warning: the units are still written with the bare name, which systemd looks up when
  // the timer fires.
  if (notifySend.empty() || notifySend.front() != '/') {
    LogWarning("reminder: ", options.NotifySend,
               " (libnotify-bin) is not installed; the reminder cannot show");
  }
  auto units = MakeUnits(notification, notifySend);
  if (!units) {
    LogWarning("reminder: ", units.error().Message);
    return;
  }
  std::error_code ec;
  fs::create_directories(options.UnitFolder, ec);
  // The service is written first, so a new timer never names a service that is not there. A failed
  // write ends the job before systemctl hears of the change.
  for (const auto& [name, text] :
       {std::pair{ServiceUnit, &units->Service}, std::pair{TimerUnit, &units->Timer}}) {
    if (auto written = WriteFileAtomically(options.UnitFolder + "/" + name, ToBytes(*text));
        !written) {
      LogWarning("reminder: ", written.error().Message);
      return;
    }
  }
  // The reload must come first, or the manager would go on with the old unit texts. If either
  // command fails, the link is made by hand instead; a failed restart is only logged, since the
  // timer is enabled by then.
  if (Systemctl({"daemon-reload"}) && Systemctl({"enable", TimerUnit})) {
    // A running timer takes its new time only when started again.
    if (!Systemctl({"restart", TimerUnit})) LogWarning("reminder: the timer did not start");
    return;
  }
  LinkByHand();
  LogInfo("reminder: no user service manager answered; the timer runs from the next session on");
}

}  // namespace tinfold::platform
