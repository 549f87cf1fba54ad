// Records the player cannot recreate, found broken or lost at start-up.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/png_encoder.hpp"
#include "picture/progress_file.hpp"
#include "platform/headless/await.hpp"
#include "records/game_service.hpp"
#include "records/thumbnail_maker.hpp"
#include "remote/remote_data_service.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::ContentHarness;
using testing::LogCapture;
using testing::MakePicture;

const char* Catalogue = R"({"Checksum":"c1","Categories":["a"],"CategoriesPictures":)"
                        R"({"a":["p1","p2","p3"]},"Pictures":{"p1":{"Width":4,"Height":3},)"
                        R"("p2":{"Width":4,"Height":3},"p3":{"Width":4,"Height":3}}})";

const std::string GoodSave =
    R"({"Pictures":{"p1":{"Size":12,"Time":95,"Start":"2026-05-03T10:20:30+02:00",)"
    R"("End":"2026-05-04T10:20:30+02:00"}}})";
const std::string GoodImport =
    R"({"Pictures":{"ipx_1":{"Width":3,"Height":3,"Color":2,"Level":-1,"IsBig":false,)"
    R"("PivotX":1,"PivotY":1}}})";
const std::string GoodSocial =
    R"({"PictureSocial":{"p1":{"like":7,"paint":3,"painted":2,"time":400}}})";

// How a file the game wrote gets damaged.
struct Damage {
  const char* Name;
  std::function<std::string(const std::string& good)> Apply;
};

const std::vector<Damage> Damages = {
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"emptied", [](const std::string&) { return std::string(); }},
    {"overwritten", [](const std::string& good) { return std::string(good.size(), '\0'); }},
    // Would parse, but is far beyond anything the game writes: refused unread.
    {"too large", [](const std::string& good) { return good + std::string(9u << 20, ' '); }},
};

struct RecoveryTest : ::testing::Test {
  ContentHarness h;

  void LoadGame(GameService& service) {
    (void)platform::RunTask(h.runner, service.LoadAsync());
    h.Settle();
  }
};

// Each record, damaged each way, comes back from its backup; the damaged bytes are kept
// (moved, not copied) and one line says what happened.
TEST_F(RecoveryTest, ADamagedRecordIsReadFromItsBackup) {
  struct Record {
    const char* File;
    const std::string& Good;
    std::function<bool(ContentHarness&)> Recovered;
  };
  const std::vector<Record> records = {
      {"gamesave.json", GoodSave,
       [](ContentHarness& h) {
         GameService service{h.files};
         (void)platform::RunTask(h.runner, service.LoadAsync());
         h.Settle();
         const auto* p1 = service.Save.Pictures.Find("p1");
         return service.SaveWasBroken() && p1 && p1->IsFinished() && p1->Time == 95;
       }},
      {"importsave.json", GoodImport,
       [](ContentHarness& h) {
         GameService service{h.files};
         (void)platform::RunTask(h.runner, service.LoadAsync());
         h.Settle();
         return service.ImportWasBroken() && service.Import.Pictures.Contains("ipx_1");
       }},
      {"socialdata.json", GoodSocial,
       [](ContentHarness& h) {
         RemoteDataService remote{h.prefs, h.files, nullptr};
         h.Settle();
         const auto* p1 = remote.SocialData.PictureSocial.Find("p1");
         return p1 && p1->like == 7 && p1->time == 400;
       }},
  };
  for (const auto& record : records) {
    for (const auto& damage : Damages) {
      SCOPED_TRACE(std::string(record.File) + " " + damage.Name);
      h.fs.Files().clear();
      h.Package("gamedata.json", Catalogue);
      const std::string damaged = damage.Apply(record.Good);
      h.Put(record.File, damaged);
      h.Put(std::string(record.File) + ".bak", record.Good);
      LogCapture log;
      EXPECT_TRUE(record.Recovered(h));
      EXPECT_EQ(h.Text(std::string(record.File) + ".broken"), damaged);
      // The broken file never becomes the backup.
      EXPECT_EQ(h.Text(std::string(record.File) + ".bak"), record.Good);
      EXPECT_TRUE(log.Contains(std::string("recovered from ") + record.File + ".bak"));
    }
  }
}

// With the file and its backup both lost, what the folder shows is kept: a picture with
// progress is started, one with a full-colour thumbnail and no progress finished.
TEST_F(RecoveryTest, LostSaveRecordsAreRebuiltFromProgressAndFinishedThumbnails) {
  h.Package("gamedata.json", Catalogue);
  const auto p1 = MakePicture(4, 3), p2 = MakePicture(4, 3, 2), p3 = MakePicture(4, 3, 4);
  h.Put("gamedata.bytes", testsupport::ContainerBytes({p1, p2, p3}));
  for (const char* folder : {"process", "thumbnails"}) h.fs.CreateFolder(folder, [](auto) {});
  h.Settle();
  std::vector<std::uint8_t> marks(12, 0);
  marks[0] = 255;
  h.Put("process/p1.bytes", picture::ProgressFile::Encode(marks).value());
  Picture entry;
  entry.Width = 4;
  entry.Height = 3;
  // p2 finished; p3 shows its progress (grey cells), so it is no finished one.
  for (auto [name, data, look] :
       {std::tuple{"p2", p2, ThumbnailLook::Colour}, std::tuple{"p3", p3, ThumbnailLook::Grey}}) {
    auto png = codec::EncodePng(MakeThumbnail(data, look, entry, false)).value();
    h.Put(ThumbnailPath(name), png);
  }
  h.Put("gamesave.json", "");
  LogCapture log;
  GameService service{h.files};
  LoadGame(service);

  const auto& pictures = service.Save.Pictures;
  ASSERT_EQ(pictures.Size(), 2u);
  EXPECT_TRUE(pictures.Find("p1")->Start.IsSet());
  EXPECT_FALSE(pictures.Find("p1")->IsFinished());
  EXPECT_TRUE(pictures.Find("p2")->IsFinished());
  EXPECT_EQ(pictures.Find("p2")->Time, 0);
  EXPECT_EQ(pictures.Find("p2")->Size, 12);
  EXPECT_EQ(GameSave::Parse(h.Text("gamesave.json")).value().Pictures.Size(), 2u);
  EXPECT_TRUE(log.Contains("2 picture record(s) recovered from the progress files"));
}

// A start that changes nothing writes nothing: the saves and the quit find every
// record as its file holds it (a full disk would make any write fail and say so).
TEST_F(RecoveryTest, AStartThatChangesNothingWritesNothing) {
  h.Package("gamedata.json", Catalogue);
  h.Put("gamesave.json", GoodSave);
  h.Put("importsave.json", GoodImport);
  h.Put("socialdata.json", GoodSocial);
  DatabaseTmp pending;
  pending.user_likes = {"p1"};
  h.Put("db_tmp.json", pending.ToJson());
  GameService service{h.files};
  LoadGame(service);
  RemoteDataService remote{h.prefs, h.files, nullptr};
  h.Settle();
  ASSERT_TRUE(remote.DatabaseTmpLoaded());

  h.fs.SetCapacity(0);
  LogCapture log;
  std::optional<Result<void>> stored;
  auto storing = platform::StartFlow(
      [](GameService& s, std::optional<Result<void>>& out) -> platform::Task<void> {
        out = co_await s.StoreSave();
      }(service, stored));
  service.ImportSaveAsync();
  remote.SocialDataSaveAsync();
  remote.Cancel();
  h.Settle();
  EXPECT_TRUE(stored && *stored);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

}  // namespace
}  // namespace tinfold::content
