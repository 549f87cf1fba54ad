// The reminder's one question on the "Confirm" popup: the answer is kept in the player's
// settings file, and only a yes schedules anything.
#include "app/reminder_question.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/desktop/settings_loader.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "platform/headless/virtual_clock.hpp"
#include "popups/confirm/confirm_controller.hpp"
#include "popups/confirm/confirm_popup.hpp"
#include "popups/confirm/confirm_view.hpp"
#include "popups/stage_opener.hpp"
#include "screens/screen_names.hpp"
#include "ui/button.hpp"
#include "ui/stage_fixture.hpp"
#include "ui/text.hpp"

namespace tinfold::app {
namespace {

// Keeps the scheduled reminders and counts the removals; the other calls do nothing.
class RecordingNotifications final : public platform::LocalNotifications {
 public:
  void RegisterChannel(const platform::NotificationChannel&) override {}
  void CancelAllDisplayed() override {}
  void CancelAllScheduled() override { ++removed; }
  void Schedule(const platform::ScheduledNotification& n) override { scheduled.push_back(n); }
  int removed = 0;
  std::vector<platform::ScheduledNotification> scheduled;
};

class ReminderQuestionTest : public testing::StageFixture {
 protected:
  void SetUp() override { popups::RegisterConfirmPopup(opener); }

  // Opens the popup and gives its view, or null if it did not appear. The question object is gone
  // when this returns, while the button is pressed later, so the popup's parameters must not
  // depend on it.
  popups::ConfirmView* Ask(int time = 2030) {
    ReminderQuestion question({settingsFile, &notifications, &clock}, time);
    EXPECT_TRUE(opener.Open(question.Parameters([this](bool yes) { answers.push_back(yes); })));
    Frames(2);
    ui::Scene* popup = stage.Scenes().FindScene(screens::ScreenNames::ConfirmPopup);
    auto* object = popup ? popup->FindObject("View") : nullptr;
    return object ? object->GetComponent<popups::ConfirmView>() : nullptr;
  }
  // Loads the settings from disk each time, so a test sees what was really written and not a value
  // held in memory.
  platform::Settings Stored() {
    platform::Folders folders{root / "data", root / "assets"};
    std::filesystem::create_directories(folders.Packaged);
    return platform::LoadSettings(folders, settingsFile);
  }

  popups::StageOpener opener{stage.Scenes(), nullptr};
  platform::TempDataFolder root;
  // Built from `root`, so it must stay declared after it. The fixture does not create the folders
  // on this path.
  std::string settingsFile = root / "config/tinfold/settings.json";
  platform::VirtualClock clock;  // 2021-05-03 10:20:30 local
  RecordingNotifications notifications;
  std::vector<bool> answers;
};

TEST_F(ReminderQuestionTest, YesIsKeptAndSchedulesTheReminderAtTheAskedTime) {
  auto* view = Ask();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->DescriptionText()->Content, "Remind me every day at 20:30?");
  EXPECT_FALSE(Stored().ReminderAnswered) << "nothing is kept before the answer";
  EXPECT_TRUE(notifications.scheduled.empty());

  view->YesButton()->Press();
  Frames(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  auto stored = Stored();
  EXPECT_TRUE(stored.ReminderAnswered);
  EXPECT_TRUE(stored.ReminderOn);
  ASSERT_EQ(notifications.scheduled.size(), 1u);
  using namespace std::chrono;
  // 2030 means 20:30, which is still ahead of the clock's 10:20:30, so the first reminder falls on
  // the same day.
  EXPECT_EQ(notifications.scheduled[0].FireTime,
            local_days{year{2021} / 5 / 3} + hours(20) + minutes(30));
  EXPECT_EQ(stage.Scenes().FindScene(screens::ScreenNames::ConfirmPopup), nullptr);
}

TEST_F(ReminderQuestionTest, NoAndEveryOtherWayOutAreKeptAsNoAndScheduleNothing) {
  // The three ways out are the No button, the close button and the Escape key.
  for (int way = 0; way < 3; ++way) {
    auto* view = Ask();
    ASSERT_NE(view, nullptr) << way;
    if (way == 0) view->NoButton()->Press();
    if (way == 1) view->CloseButton()->Press();
    if (way == 2) {
      input.AddKey("Escape");
      Frame();
    }
    Frames(2);
    auto stored = Stored();
    EXPECT_TRUE(stored.ReminderAnswered) << way;
    EXPECT_FALSE(stored.ReminderOn) << way;
  }
  // The rounds share one settings file, so from the second round on it already holds a no. This
  // list is what proves that each way out gave its own answer, exactly once.
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(notifications.scheduled.empty());
}

TEST(ReminderQuestion, AsksAboutTheTimeTheReminderWillUse) {
  const std::pair<int, const char*> cases[] = {
      {930, "Remind me every day at 09:30?"},  {0, "Remind me every day at 00:00?"},
      {2460, "Remind me every day at 20:30?"},  // no time of day: the reminder's fallback
      {1975, "Remind me every day at 20:30?"}, {-5, "Remind me every day at 20:30?"},
  };
  // The last two digits are the minutes and the rest the hours: 930 gives 09:30, and 0 is a real
  // time, midnight. 1975 would have 75 minutes and -5 is negative, so both fall back to 20:30.
  for (const auto& [time, text] : cases) {
    EXPECT_EQ(ReminderQuestion({}, time).Question(), text) << time;
  }
}

}  // namespace
}  // namespace tinfold::app
