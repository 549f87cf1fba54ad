/*
 * Checks the screen of a completed picture without drawing it. The rules tests call the formatting
 * functions directly; the others run a CompletedController against FakeCompletedScreen, which
 * notes what it is told to show. A harness supplies the catalogue, imports, saved times, social
 * data and a scene opener that records names. The picture loads in the background, so a test must
 * prepare its data first, then start the controller and pump before it checks the screen.
 */
#include <gtest/gtest.h>

#include "finished/completed_controller.hpp"
#include "finished/completed_rules.hpp"
#include "finished_harness.hpp"

namespace tinfold::finished {
namespace {

using testing::FinishedHarness;
using testing::MakePicture;

// Groups are counted from the right, so 100000 gets no leading comma, and the minus sign does not
// count as a digit.
TEST(CompletedRules, CellCountGroupsDigitsInThrees) {
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "0"},           {999, "999"},        {1000, "1,000"},
      {12345, "12,345"},  {100000, "100,000"}, {1234567, "1,234,567"},
      {-12345, "-12,345"}};
  for (const auto& [cells, text] : cases) EXPECT_EQ(CompletedRules::FormatCellCount(cells), text);
}

// 25 hours wrap round to 01:00:00, and a negative time is shown without its sign, -61 as 00:01:01.
TEST(CompletedRules, PlayTimeShowsHoursModulo24) {
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "00:00:00"},     {59, "00:00:59"},        {61, "00:01:01"}, {3723, "01:02:03"},
      {86399, "23:59:59"}, {25 * 3600, "01:00:00"}, {-61, "00:01:01"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(CompletedRules::FormatPlayTime(seconds), text);
  }
}

// Levels 1 to 3 light one badge each. Levels without a badge, such as -1 and 4, light none, and
// the inset is 8 at -1 and 0 but 220 at 1.
TEST(CompletedRules, BadgeAndInsetByLevel) {
  using B = CompletedRules::Badges;
  EXPECT_EQ(CompletedRules::BadgesFor(1), (B{true, false, false}));
  EXPECT_EQ(CompletedRules::BadgesFor(2), (B{false, true, false}));
  EXPECT_EQ(CompletedRules::BadgesFor(3), (B{false, false, true}));
  EXPECT_EQ(CompletedRules::BadgesFor(-1), B{});
  EXPECT_EQ(CompletedRules::BadgesFor(4), B{});
  EXPECT_EQ(CompletedRules::CellCountInset(-1), 8);
  EXPECT_EQ(CompletedRules::CellCountInset(0), 8);
  EXPECT_EQ(CompletedRules::CellCountInset(1), 220);
}

// Keeps BodyActive and Show in one list because their order matters. For the toggle and the like
// text just the latest value is kept.
struct FakeCompletedScreen final : ICompletedView {
  std::vector<std::string> calls;
  std::optional<CompletedTexts> texts;
  std::optional<bool> toggle;
  std::string likeText;
  void BodyActive() override { calls.push_back("BodyActive"); }
  void Show(const ViewData&, const CompletedTexts& t) override {
    calls.push_back("Show");
    texts = t;
  }
  void ShowLikeToggle(bool isOn) override { toggle = isOn; }
  void ShowLikeCount(const std::string& text) override { likeText = text; }
  void ShowShareResult(const ShareOutcome&) override {}
};

struct CompletedFixture : ::testing::Test {
  FinishedHarness h;
  FakeCompletedScreen screen;
  std::unique_ptr<CompletedController> controller;

  void Open(const std::string& name) {
    controller = std::make_unique<CompletedController>(h.Services(), name, screen);
    controller->Start();
    // Returns once the data is loaded, which can be before Show: that needs a scheduler tick, so
    // tests that read `texts` tick once themselves. A failed ASSERT here leaves Open but not the
    // test that called it.
    ASSERT_TRUE(h.Pump([&] { return controller->ViewData().has_value(); }));
  }
};

TEST_F(CompletedFixture, CataloguePictureShowsItsBadgeCountAndTimeAFrameAfterTheBody) {
  h.Catalogue({{"cat", MakePicture(123, 100)}}, 3);
  h.Saved("cat", 3723);
  controller = std::make_unique<CompletedController>(h.Services(), "cat", screen);
  controller->Start();
  // Open is not used, so that the test can stop between the two steps: the body is active, but no
  // tick has brought the texts yet.
  ASSERT_TRUE(h.PumpQueue([&] { return !screen.calls.empty(); }));
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"BodyActive"}));
  h.scheduler.Tick(1.0 / 60);
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"BodyActive", "Show"}));
  EXPECT_EQ(controller->Level(), 3);
  // 123 × 100 cells give 12,300, and 3723 s are 1 h, 2 min and 3 s. Level 3 lights the third badge
  // and takes the wide inset.
  EXPECT_EQ(*screen.texts, (CompletedTexts{{false, false, true}, 220, "12,300", "01:02:03"}));
}

TEST_F(CompletedFixture, ImportedPictureHasNoBadge) {
  h.Catalogue({{"ipx_1", MakePicture(4, 4)}}, 1);  // never looked up
  h.Import("ipx_1", MakePicture(10, 10));
  h.Saved("ipx_1", 10);
  Open("ipx_1");
  h.scheduler.Tick(1.0 / 60);
  EXPECT_EQ(controller->Level(), -1);
  // 10 × 10 = 100 cells come from the import; the catalogue entry of the same name would have
  // given 16.
  EXPECT_EQ(*screen.texts, (CompletedTexts{{}, 8, "100", "00:00:10"}));
}

TEST_F(CompletedFixture, FailedLoadKeepsTheBodyHidden) {
  // There is a saved time but no picture to load, so the load fails. Neither the queue nor half a
  // second of ticks may then bring up the body.
  h.Saved("ipx_4", 10);
  controller = std::make_unique<CompletedController>(h.Services(), "ipx_4", screen);
  controller->Start();
  h.Settle();
  h.scheduler.Advance(0.5);
  EXPECT_TRUE(screen.calls.empty());
}

TEST_F(CompletedFixture, LikeToggleCountsTheOwnLikeAndUndoesIt) {
  h.Catalogue({{"cat", MakePicture(4, 4)}});
  h.remote->SocialData.PictureSocial.Set("cat", content::PictureSocial{41, 0, 0, 0});
  Open("cat");
  EXPECT_EQ(*screen.toggle, false);
  EXPECT_EQ(screen.likeText, "41");
  controller->LikeValueChange(true);
  // The 41 published likes plus the player's own. Switching the toggle off takes the name out of
  // both lists again.
  EXPECT_EQ(screen.likeText, "42");
  EXPECT_EQ(h.remote->DatabaseTmp.likes, (std::vector<std::string>{"cat"}));
  EXPECT_EQ(h.remote->DatabaseTmp.user_likes, (std::vector<std::string>{"cat"}));
  controller->LikeValueChange(false);
  EXPECT_EQ(screen.likeText, "41");
  EXPECT_TRUE(h.remote->DatabaseTmp.likes.empty());
  EXPECT_TRUE(h.remote->DatabaseTmp.user_likes.empty());
}

TEST_F(CompletedFixture, EarlierLikeShowsOnAndIsCountedOnce) {
  h.Catalogue({{"cat", MakePicture(4, 4)}});
  h.remote->SocialData.PictureSocial.Set("cat", content::PictureSocial{1500, 0, 0, 0});
  h.remote->DatabaseTmp.user_likes = {"cat"};  // merged already: `likes` lost it
  Open("cat");
  EXPECT_EQ(*screen.toggle, true);
  EXPECT_EQ(screen.likeText, "1.50K");
  // Opening the screen puts the name back into `likes`, once, and adds no second entry to
  // `user_likes`.
  EXPECT_EQ(h.remote->DatabaseTmp.likes, (std::vector<std::string>{"cat"}));
  EXPECT_EQ(h.remote->DatabaseTmp.user_likes, (std::vector<std::string>{"cat"}));
}

TEST_F(CompletedFixture, LeavingSavesTheSocialChanges) {
  h.Catalogue({{"cat", MakePicture(4, 4)}});
  Open("cat");
  controller->LikeValueChange(true);
  // A like changes just the record in memory; the file is written on leaving the screen.
  EXPECT_FALSE(h.fs.Files().contains("db_tmp.json"));
  controller->OnShapeClick();
  h.Settle();
  EXPECT_TRUE(h.fs.Files().contains("db_tmp.json"));
  EXPECT_EQ(h.opener.Opened, (std::vector<std::string>{"Shape:cat"}));
  EXPECT_EQ(h.opener.Released, 1);
  ASSERT_FALSE(h.analytics.Events().empty());
  EXPECT_EQ(h.analytics.Events().back(),
            (engagement::RecordedAnalytics::Event{"ingame", "change_shape", 1}));

  // The opener merely noted the Shape request, so the same controller can go on. Leaving again
  // must overwrite the file, now without the like.
  controller->LikeValueChange(false);
  controller->OnBackClick();
  h.Settle();
  const auto& written = h.fs.Files().at("db_tmp.json");
  auto pending = content::DatabaseTmp::Parse(std::string(written.begin(), written.end()));
  EXPECT_EQ(pending.value().user_likes, std::vector<std::string>{});
  EXPECT_EQ(h.opener.Opened.back(), "Lobby");
}

TEST_F(CompletedFixture, ShapeIsDroppedWhilePending) {
  h.Catalogue({{"cat", MakePicture(4, 4)}});
  Open("cat");
  // While another scene change is pending, a click must do nothing at all: no scene opened,
  // nothing released and no file saved.
  h.opener.IsPending = true;
  controller->OnShapeClick();
  controller->OnInfoClick();
  h.Settle();
  EXPECT_TRUE(h.opener.Opened.empty());
  EXPECT_EQ(h.opener.Released, 0);
  EXPECT_FALSE(h.fs.Files().contains("db_tmp.json"));
}

}  // namespace
}  // namespace tinfold::finished
