// What the program keeps when it ends: a quit right after painting, and a finish that
// a kill broke off, completed by the next start.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program_run_test.hpp"
#include "picture/progress_file.hpp"
#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "remote/finish_journal.hpp"

namespace tinfold::testing {
namespace {

using SavingRunTest = ProgramRunTest;

TEST_F(SavingRunTest, QuittingRightAfterPaintingKeepsWhatWasPainted) {
  // Three taps and quit at once, well before the save that follows a burst.
  const int status =
      Run("wait 15\nexpect-scene Lobby\nopen-picture ipx_1\npress CloseButton\nwait 0.5\ntool "
          "bucket on\ntool bomb off\n"
          "tap-cell 1 0\ntap-cell 4 0\ntap-cell 7 0\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  auto marks = picture::ProgressFile::Decode(ReadBytes(root / "data/process/ipx_1.bytes"), 63);
  ASSERT_TRUE(marks) << errors;
  EXPECT_EQ(std::count(marks->begin(), marks->end(), 255), 9);
  auto save = content::GameSave::Parse(ReadText(root / "data/gamesave.json"));
  ASSERT_TRUE(save);
  ASSERT_NE(save->Pictures.Find("ipx_1"), nullptr);
  EXPECT_FALSE(save->Pictures.Find("ipx_1")->IsFinished());
  EXPECT_TRUE(fs::exists(root / "data/thumbnails/ipx_1.png"));
}

TEST_F(SavingRunTest, AFinishThatAKillBrokeOffIsCompletedByTheNextStart) {
  auto catalogue = content::GameData::Parse(ReadText(fs::path(TINFOLD_ASSETS) / "gamedata.json"));
  ASSERT_TRUE(catalogue && catalogue->Pictures.Size() > 0);
  const auto& [name, entry] = catalogue->Pictures.At(0);
  // Killed after the journal and the save record, before the pending changes.
  content::PictureFinish finish{name, static_cast<std::int32_t>(entry.CellCount()),
                                321,  *content::ParseIsoDate("2024-05-01T09:00:00+00:00"),
                                true, 0};
  content::GameSave save;
  save.Pictures.Set(name, content::PictureSave{finish.Size, 321, finish.End, finish.End});
  std::ofstream(root / "data/gamesave.json") << save.ToJson();
  std::ofstream(root / "data" / content::FinishJournal::FileName) << finish.ToJson();
  fs::create_directories(root / "data/process");
  std::ofstream(root / "data/process" / (name + ".bytes")) << "marks";

  const int status = Run("wait 15\nexpect-scene Lobby\nquit\n");
  if (noScreen) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(status, 0) << errors;
  EXPECT_FALSE(fs::exists(root / "data" / content::FinishJournal::FileName));
  EXPECT_FALSE(fs::exists(root / "data/process" / (name + ".bytes")));
  auto pending = content::DatabaseTmp::Parse(ReadText(root / "data/db_tmp.json"));
  ASSERT_TRUE(pending) << errors;
  EXPECT_EQ(pending->painteds, std::vector<std::string>{name});
  EXPECT_EQ(*pending->times.Find(name), 321);
  auto saved = content::GameSave::Parse(ReadText(root / "data/gamesave.json"));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->Pictures.Find(name)->IsFinished());
}

}  // namespace
}  // namespace tinfold::testing
