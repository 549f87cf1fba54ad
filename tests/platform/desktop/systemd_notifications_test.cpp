// The reminder's desktop side, on a temporary folder with a fake command runner: the
// user's session is never touched. systemd-analyze, where installed, checks the units.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/spawn_command_runner.hpp"
#include "platform/desktop/systemd_notifications.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/temp_data_folder.hpp"

// POSIX leaves this declaration to the program. RunCapturing passes it on so that the child gets
// the same environment as the test.
extern char** environ;

namespace tinfold::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Runs background work at once, so each call's work is done when it returns.
class InlineRunner final : public TaskRunner {
 public:
  // Runs on the caller's thread, so the tests can look at files and commands right after a call,
  // without waiting.
  void RunInBackground(std::function<void()> work) override { work(); }
  void PostToMain(std::function<void()> continuation) override { continuation(); }
};

// Answers every command with `status`, keeping what was asked.
class FakeCommands final : public CommandRunner {
 public:
  // Notes the command before deciding its outcome, so a refused systemctl call still appears in
  // ran. While managerAnswers is false, systemctl fails as it would without a session bus; other
  // programs, such as busctl, get status 0.
  Result<int> Run(const std::vector<std::string>& argv) override {
    std::string line;
    // Joins the words with single spaces and no quoting, which keeps the expected lines readable
    // but does not show where an argument with a space in it begins or ends.
    for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
    ran.push_back(line);
    if (!managerAnswers && argv[0] == "systemctl") return Fail("systemctl: no bus");
    return 0;
  }
  bool managerAnswers = false;
  // Grows until a test clears it; tests do so before the step whose commands they want to compare.
  std::vector<std::string> ran;
};

// A missing file reads as an empty text, so a unit that was not written fails the find checks
// instead of throwing.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the first executable match in this order of folders, or an empty text, which
// SystemdAcceptsTheUnits takes as a reason to skip.
std::string FindProgram(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    auto path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Exit status and everything the program wrote.
std::pair<int, std::string> RunCapturing(const std::vector<std::string>& args,
                                         const std::string& outputFile) {
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which live until the child has been waited for.
  // The cast is there because posix_spawn takes char* without const, and the list has to end with
  // a null pointer.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // O_TRUNC lets two runs share one output file: each starts it empty, so the text read back
  // belongs to the latest run.
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions are carried out in the order they were added. Standard output must already point
  // to the file when standard error is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so args[0] has to be a full path such as FindProgram
  // returns.
  int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return {-1, "cannot start"};
  int status = 0;
  waitpid(pid, &status, 0);
  // The file is read after waitpid, when the child has finished writing. A child ended by a signal
  // has no exit status and gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(outputFile)};
}

class SystemdNotificationsTest : public testing::Test {
 protected:
  // Makes the data folder but not the unit folder, which Schedule has to create for itself.
  SystemdNotificationsTest() { fs::create_directories(root / "data"); }

  // The paths are just text to be written into the units: neither the icon nor notify-send has to
  // exist, as no unit is started here. GameProgram stays unset except in SystemdAcceptsTheUnits.
  SystemdNotifications::Options MakeOptions() const {
    SystemdNotifications::Options options;
    options.UnitFolder = root / "config/systemd/user";
    options.DataFolder = root / "data";
    options.IconPath = root / "assets/icon.png";
    options.NotifySend = "/usr/bin/notify-send";
    return options;
  }

  // The time is local, with no zone attached. Reminder(4, 9, 30) means half past nine on the
  // fourth, which the timer writes as 09:30:00.
  ScheduledNotification Reminder(int day = 3, int h = 20, int m = 30) const {
    ScheduledNotification n;
    n.Title = "Your art is waiting\u2026";
    n.Text = "Let\u2019s finish your beautiful pictures :) You can import your photo to play";
    n.FireTime = local_days{year{2021} / 5 / day} + hours(h) + minutes(m);
    n.Channel = "tinfold";
    return n;
  }

  std::string Timer() const { return Read(root / "config/systemd/user/tinfold-reminder.timer"); }
  std::string Service() const {
    return Read(root / "config/systemd/user/tinfold-reminder.service");
  }
  // An enabled unit with WantedBy=timers.target is linked from this folder, which is how systemd
  // finds it when it starts the target.
  std::string Link() const {
    return root / "config/systemd/user/timers.target.wants/tinfold-reminder.timer";
  }

  TempDataFolder root;
  InlineRunner runner;
  FakeCommands commands;
};

TEST_F(SystemdNotificationsTest, TheUnitsShowTheReminderDailyFromItsFirstTime) {
  SystemdNotifications reminder(MakeOptions(), commands, runner);
  reminder.RegisterChannel({"tinfold", "Tinfold Channel", "Generic notifications", 3});
  reminder.Schedule(Reminder());

  auto timer = Timer();
  EXPECT_NE(timer.find("\nDescription=Tinfold Channel: Generic notifications\n"),
            std::string::npos);
  // The first line names the exact day, the second any day at the same time. Searching for both as
  // one text also fixes their order.
  EXPECT_NE(timer.find("\nOnCalendar=2021-05-03 20:30:00\nOnCalendar=*-*-* 20:30:00\n"),
            std::string::npos)
      << timer;
  EXPECT_NE(timer.find("\nUnit=tinfold-reminder.service\n"), std::string::npos);
  EXPECT_NE(timer.find("\n[Install]\nWantedBy=timers.target\n"), std::string::npos);

  auto service = Service();
  EXPECT_NE(service.find("\nType=oneshot\n"), std::string::npos);
  // The '-' before the program tells systemd not to count a failing notify-send as a failed
  // service. The "--" ends the options, so a title that starts with a dash would still be taken as
  // text.
  EXPECT_NE(service.find("\nExecStart=-\"/usr/bin/notify-send\" \"--print-id\" "
                         "\"--app-name=Tinfold\" \"--category=x-tinfold.tinfold\" "
                         "\"--urgency=normal\" \"--icon=" +
                         root / "assets/icon.png" +
                         "\" \"--hint=string:desktop-entry:com.qvm.tinfold\" \"--\" "
                         "\"Your art is waiting\u2026\" \"Let\u2019s finish your beautiful "
                         "pictures :) You can import your photo to play\"\n"),
            std::string::npos)
      << service;
  // This ties the two halves together: --print-id writes the notification's id to standard output,
  // which lands in the file that CancelAllDisplayed reads later. Truncating keeps the ids of
  // earlier days out of it.
  EXPECT_NE(service.find("\nStandardOutput=truncate:" + root / "data/reminder.id" + "\n"),
            std::string::npos);
  EXPECT_NE(service.find("\nStandardError=null\n"), std::string::npos);
}

TEST_F(SystemdNotificationsTest, ArgumentsReachTheProgramAsTheyAre) {
  struct Case {
    std::string argument, written;
  } cases[] = {
      {"plain", "\"plain\""},
      {"two words", "\"two words\""},
      {"$HOME ${PATH}", "\"$$HOME $${PATH}\""},
      {"100% %h", "\"100%% %%h\""},
      {"say \"hi\" \\n", "\"say \\\"hi\\\" \\\\n\""},
      {"line\nbreak\ttab", "\"line\\x0abreak\\x09tab\""},
      {";", "\";\""},
      {"'single'", "\"'single'\""},
  };
  // systemd expands '$' and '%' in a command line, so both are doubled; quotes and backslashes get
  // a backslash. A control character becomes \x and two hex digits: a newline, code 10, is written
  // \x0a. Without this a line break would end the ExecStart line early.
  for (const auto& c : cases) {
    EXPECT_EQ(SystemdNotifications::ExecArgument(c.argument), c.written) << c.argument;
  }
}

TEST_F(SystemdNotificationsTest, WithAUserManagerTheTimerIsEnabledAndRestarted) {
  commands.managerAnswers = true;
  SystemdNotifications reminder(MakeOptions(), commands, runner);
  platform::LogCapture log;
  reminder.Schedule(Reminder());
  // The order matters: the manager has to reload before it knows the new unit files, and the
  // restart makes a timer that is already running take up the new time.
  EXPECT_EQ(commands.ran, (std::vector<std::string>{
                              "systemctl --user daemon-reload",
                              "systemctl --user enable tinfold-reminder.timer",
                              "systemctl --user restart tinfold-reminder.timer",
                          }));
  // systemctl makes the link itself.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
  EXPECT_TRUE(log.Lines().empty());

  commands.ran.clear();
  reminder.CancelAllScheduled();
  // With --now the timer is stopped as well as disabled; otherwise it could still fire in the
  // running session.
  EXPECT_EQ(commands.ran, (std::vector<std::string>{
                              "systemctl --user disable --now tinfold-reminder.timer",
                              "systemctl --user daemon-reload",
                          }));
  EXPECT_FALSE(fs::exists(root / "config/systemd/user/tinfold-reminder.timer"));
  EXPECT_FALSE(fs::exists(root / "config/systemd/user/tinfold-reminder.service"));
}

TEST_F(SystemdNotificationsTest, WithoutAUserManagerTheLinkIsMadeByHandAndReplacedNextTime) {
  SystemdNotifications reminder(MakeOptions(), commands, runner);
  {
    platform::LogCapture log;
    reminder.Schedule(Reminder(3));
    // The failing systemctl calls together give one line in the log, not one each.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no user service manager"));
  }
  ASSERT_TRUE(fs::is_symlink(Link()));
  // read_symlink returns the stored target as it is, so this also requires a full path and not one
  // relative to the link.
  EXPECT_EQ(fs::read_symlink(Link()), root / "config/systemd/user/tinfold-reminder.timer");

  // The next start: the same units with the new time, one link, nothing else written.
  reminder.CancelAllScheduled();
  // Scheduling again with another day and hour must rewrite the units and leave one link, rather
  // than add to what the first call made.
  reminder.Schedule(Reminder(4, 9, 30));
  EXPECT_NE(Timer().find("OnCalendar=2021-05-04 09:30:00\nOnCalendar=*-*-* 09:30:00\n"),
            std::string::npos);
  EXPECT_EQ(fs::read_symlink(Link()), root / "config/systemd/user/tinfold-reminder.timer");
  std::vector<std::string> files;
  // Lists what is in the whole root, so a stray temporary or backup file would show up. Each path
  // loses the root and the slash after it, hence the + 1.
  for (const auto& entry : fs::recursive_directory_iterator(root.Path())) {
    if (!entry.is_directory())
      files.push_back(entry.path().string().substr(root.Path().size() + 1));
  }
  // A directory iterator promises no order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       "config/systemd/user/timers.target.wants/tinfold-reminder.timer",
                       "config/systemd/user/tinfold-reminder.service",
                       "config/systemd/user/tinfold-reminder.timer",
                   }));
}

TEST_F(SystemdNotificationsTest, TurnedOffEverythingIsRemovedAlsoWithoutAManager) {
  SystemdNotifications reminder(MakeOptions(), commands, runner);
  reminder.Schedule(Reminder());
  ASSERT_TRUE(fs::is_symlink(Link()));
  commands.ran.clear();
  reminder.CancelAllScheduled();
  // symlink_status looks at the link itself. A plain exists follows it and would call a link left
  // dangling by the removed timer absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
  EXPECT_FALSE(fs::exists(root / "config/systemd/user/tinfold-reminder.timer"));
  EXPECT_FALSE(fs::exists(root / "config/systemd/user/tinfold-reminder.service"));
  // Nothing left to remove: not even systemctl is asked.
  commands.ran.clear();
  reminder.CancelAllScheduled();
  EXPECT_TRUE(commands.ran.empty());
}

TEST_F(SystemdNotificationsTest, TheReminderOnScreenIsClosedByTheIdItsServicePrinted) {
  SystemdNotifications reminder(MakeOptions(), commands, runner);
  reminder.CancelAllDisplayed();
  EXPECT_TRUE(commands.ran.empty());  // none shown

  // Plays the part of the service: notify-send prints the id followed by a newline, and the
  // newline must not reach the busctl command.
  std::ofstream(root / "data/reminder.id") << "42\n";
  reminder.CancelAllDisplayed();
  // The 'u' is the D-Bus type of the argument, an unsigned 32-bit number, and 42 is the id from
  // the file.
  EXPECT_EQ(commands.ran, (std::vector<std::string>{
                              "busctl --user --timeout=2 call org.freedesktop.Notifications "
                              "/org/freedesktop/Notifications org.freedesktop.Notifications "
                              "CloseNotification u 42",
                          }));
  // The id is used up: with the file gone, a later call does not close the same id again.
  EXPECT_FALSE(fs::exists(root / "data/reminder.id"));

  // What a failed showing leaves (an empty file) closes nothing.
  commands.ran.clear();
  std::ofstream(root / "data/reminder.id") << "";
  reminder.CancelAllDisplayed();
  EXPECT_TRUE(commands.ran.empty());
}

TEST_F(SystemdNotificationsTest, AFolderNoUnitCanNameIsRefused) {
  auto options = MakeOptions();
  // A unit file is read line by line, so a path with a newline in it cannot be written on the
  // StandardOutput line. The whole reminder is given up with one line in the log, and no service
  // file is left behind.
  options.DataFolder = root / "da\nta";
  SystemdNotifications reminder(options, commands, runner);
  platform::LogCapture log;
  reminder.Schedule(Reminder());
  EXPECT_FALSE(fs::exists(root / "config/systemd/user/tinfold-reminder.service"));
  EXPECT_EQ(log.Lines().size(), 1u);
}

// systemd's own reading of the units: no complaint, and a calendar it accepts.
TEST_F(SystemdNotificationsTest, SystemdAcceptsTheUnits) {
  auto analyze = FindProgram("systemd-analyze");
  if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed";
  // Paths with a space, a specifier and a dollar sign in them.
  auto options = MakeOptions();
  options.DataFolder = root / "my data 100%$";
  options.IconPath = root / "assets/ic on%.png";
  options.NotifySend = FindProgram("true");  // verify wants a program that exists
  fs::create_directories(options.DataFolder);
  fs::create_directories(root / "my games 100%");
  std::ofstream(root / "my games 100%/tinfold") << "#!/bin/sh\n";
  options.GameProgram = root / "my games 100%/tinfold";
  SystemdNotifications reminder(options, commands, runner);
  reminder.RegisterChannel({"tinfold", "Tinfold Channel", "Generic notifications", 3});
  reminder.Schedule(Reminder());

  auto folder = root / "config/systemd/user";
  auto [status, output] =
      RunCapturing({analyze, "verify", "--man=no", folder + "/tinfold-reminder.timer",
                    folder + "/tinfold-reminder.service"},
                   root / "verify.txt");
  EXPECT_EQ(status, 0) << output;
  // Nothing may be printed either, which also catches warnings that leave the exit status at 0.
  EXPECT_EQ(output, "");

  // The units check for the game: with its program gone the service does not run.
  // (the '%' doubled, as a unit file's specifiers need)
  const std::string condition = "ConditionPathExists=" + root / "my games 100%%/tinfold";
  EXPECT_NE(Service().find("\n" + condition + "\n"), std::string::npos) << Service();
  EXPECT_NE(Timer().find("\n" + condition + "\n"), std::string::npos);
  // Lets systemd evaluate the very line found in the units, once with the program in place and
  // once after it is removed. A condition that holds gives status 0.
  auto [present, saidPresent] = RunCapturing({analyze, "condition", condition}, root / "c.txt");
  EXPECT_EQ(present, 0) << saidPresent;
  fs::remove(root / "my games 100%/tinfold");
  auto [gone, saidGone] = RunCapturing({analyze, "condition", condition}, root / "c.txt");
  EXPECT_NE(gone, 0) << saidGone;

  for (const std::string at : {"2021-05-03 20:30:00", "*-*-* 20:30:00"}) {
    // Makes sure the text tried below is the one the timer holds. A normalized form equal to the
    // input shows that systemd reads the date and time just as they were meant.
    ASSERT_NE(Timer().find("OnCalendar=" + at + "\n"), std::string::npos);
    auto [ok, said] = RunCapturing({analyze, "calendar", at}, root / "calendar.txt");
    EXPECT_EQ(ok, 0) << said;
    EXPECT_NE(said.find("Normalized form: " + at), std::string::npos) << said;
  }
}

TEST(SpawnCommandRunner, ReportsTheExitStatusAndProgramsThatCannotStart) {
  SpawnCommandRunner commands;
  // Bare names work here, so the runner looks programs up itself, unlike RunCapturing. A status of
  // 1 is still an answer and not an error.
  EXPECT_EQ(commands.Run({"true"}), 0);
  EXPECT_EQ(commands.Run({"false"}), 1);
  // No shell: the argument is one word, never a command.
  EXPECT_EQ(commands.Run({"test", "a; false", "=", "a; false"}), 0);
  // EXPECT_FALSE asks whether the Result holds an error, not whether the status is 0.
  EXPECT_FALSE(commands.Run({"tinfold-no-such-program"}));
  SpawnCommandRunner impatient(milliseconds(100));
  // The limit of 100 ms runs out long before the five seconds of sleep, and that too is reported
  // as an error.
  EXPECT_FALSE(impatient.Run({"sleep", "5"}));
}

}  // namespace
}  // namespace tinfold::platform
