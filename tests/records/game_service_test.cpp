/*
 * Checks how GameService loads the catalogue, the player's save and the import record, and what it
 * does when one of them is missing or broken. The tests place files in a ContentHarness, run the
 * loading task to its end and then look at the service's data, the files and the log. Writes
 * started by loading may still be under way when it returns, so the tests let the harness settle
 * before they read files back. The last tests cover opening links and the errors of the file
 * helpers.
 */
#include <gtest/gtest.h>

#include "platform/headless/await.hpp"
#include "records/game_service.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::ContentHarness;
using testing::LogCapture;
using testing::MakePicture;
using testing::RecordBytes;

// The neighbouring literals join into one JSON text: checksum c1 and one category "a" with the
// single picture p1 of 2 by 2.
const char* Catalogue = R"({"Checksum":"c1","Categories":["a"],"CategoriesPictures":)"
                        R"({"a":["p1"]},"Pictures":{"p1":{"Width":2,"Height":2}}})";

struct GameServiceTest : ::testing::Test {
  ContentHarness h;
  GameService service{h.files};

  // Runs the task on the harness's runner until it has a result, so tests can treat loading as a
  // plain call.
  Result<void> Load() { return platform::RunTask(h.runner, service.LoadAsync()); }
};

TEST_F(GameServiceTest, FirstStartWithoutFilesHasEmptyRecords) {
  h.Package("gamedata.json", Catalogue);
  ASSERT_TRUE(Load());
  EXPECT_EQ(service.Data.Checksum, "c1");
  EXPECT_TRUE(service.Save.Pictures.Empty());
  EXPECT_TRUE(service.Import.Pictures.Empty());
  // A missing save is a normal first start; only one that is there and cannot be read counts as
  // broken.
  EXPECT_FALSE(service.SaveWasBroken());
}

TEST_F(GameServiceTest, BrokenSaveLoadsEmptyIsKeptAsideAndReplacedByTheNextSave) {
  LogCapture log;
  h.Package("gamedata.json", Catalogue);
  // Cut off in the middle of an object, as a write that was interrupted would leave it.
  h.Put("gamesave.json", R"({"Pictures":{"p1":{"Size":4,)");
  h.Put("importsave.json", R"({"Pictures":{"ipx_1":{"Width":3,"Height":3,"Level":-1}}})");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(service.Save.Pictures.Empty());
  EXPECT_TRUE(service.SaveWasBroken());
  // The two records are read independently, so the broken save does not cost the player the
  // imports.
  EXPECT_EQ(service.Import.Pictures.Size(), 1u);
  EXPECT_TRUE(log.Contains("gamesave.json is broken"));
  h.Settle();
  EXPECT_EQ(h.Text("gamesave.json.broken"), R"({"Pictures":{"p1":{"Size":4,)");

  service.Save.Pictures["p1"].Size = 4;
  bool saved = false;
  service.GameSaveAsync([&] { saved = true; });
  // The callback marks the end of the save; the file may be read only after it.
  ASSERT_TRUE(h.Pump([&] { return saved; }));
  // Values that were never set are written too, as a time of 0 and the earliest dates.
  EXPECT_EQ(h.Text("gamesave.json"),
            R"({"Pictures":{"p1":{"Size":4,"Time":0,"Start":"0001-01-01T00:00:00",)"
            R"("End":"0001-01-01T00:00:00"}}})");
}

// Every start shows the imports, not only one that runs the full unpack.
TEST_F(GameServiceTest, BrokenImportRecordIsRebuiltFromThePicturesAsItIsRead) {
  LogCapture log;
  h.Package("gamedata.json", Catalogue);
  // Well-formed JSON that still counts as broken. The product of the two sides is 2^32, one more
  // than an unsigned 32-bit number can hold.
  h.Put("importsave.json", R"({"Pictures":{"ipx_1":{"Width":65536,"Height":65536}}})");
  h.fs.CreateFolder("import", [](Result<void>) {});
  h.Settle();
  // Stored before ipx_2 on purpose: the rebuilt record must be ordered by number, where sorting by
  // text would put ipx_10 first.
  h.Put("import/ipx_10.bytes", RecordBytes(MakePicture(6, 4, 2)));
  h.Put("import/ipx_2.bytes", RecordBytes(MakePicture(5, 3)));
  h.Put("import/ipx_3.bytes", "not a picture");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(service.ImportWasBroken());
  const auto& imports = service.Import.Pictures;
  // Only files that hold a picture count. The unreadable ipx_3 is left out but stays on disk, and
  // ipx_1, known only from the broken record, is gone.
  ASSERT_EQ(imports.Size(), 2u);
  EXPECT_EQ(imports.At(0).first, "ipx_2");
  EXPECT_EQ(imports.At(1).first, "ipx_10");
  EXPECT_EQ(imports.At(1).second, (Picture{6, 4, 2, -1, false, 3, 2}));
  h.Settle();
  EXPECT_EQ(h.Text("importsave.json.broken"),
            R"({"Pictures":{"ipx_1":{"Width":65536,"Height":65536}}})");
  EXPECT_EQ(GameImport::Parse(h.Text("importsave.json")).value().Pictures.Size(), 2u);
  EXPECT_TRUE(h.Has("import/ipx_3.bytes"));
  EXPECT_TRUE(log.Contains("'ipx_3' cannot be recovered"));
  EXPECT_TRUE(log.Contains("2 imported picture(s) recovered"));
}

TEST_F(GameServiceTest, BrokenCatalogueIsAnErrorButTheSavesStillLoad) {
  h.Package("gamedata.json", R"({"Checksum":)");
  h.Put("gamesave.json", R"({"Pictures":{"p1":{"Size":4}}})");
  auto loaded = Load();
  ASSERT_FALSE(loaded);
  // The error names the file, while the save read in the same load is still filled in.
  EXPECT_NE(loaded.error().Message.find("gamedata.json is broken"), std::string::npos);
  EXPECT_EQ(service.Save.Pictures.Size(), 1u);
}

TEST_F(GameServiceTest, MissingCatalogueIsAnError) {
  EXPECT_FALSE(Load());
}

TEST_F(GameServiceTest, LinksOpenTheSettingsAddresses) {
  std::vector<std::string> opened;
  platform::Settings settings;
  settings.StoreUrl = "https://store.example/app";
  settings.TermsUrl = "https://example.org/terms";
  // The function passed here takes the place of the real opener and only notes the address, so
  // nothing leaves the test.
  GameService linked(h.files, settings,
                     [&](const std::string& url, GameService::LinkDone) { opened.push_back(url); });
  linked.Rate();
  linked.TOS();
  EXPECT_EQ(opened, (std::vector<std::string>{settings.StoreUrl, settings.TermsUrl}));
}

TEST(FileHelpers, FailuresComeBackAsErrors) {
  ContentHarness h;
  h.Put("a.json", "{}");
  // This file is answered with an error status, while none.json is not served at all; both must
  // come back as errors and not as empty content.
  h.web.Serve(std::string(testing::PackagedUrl) + "e.json",
              platform::FakeWebClient::HttpError(404));
  auto read = [&](platform::Task<Result<platform::Bytes>> task) {
    return platform::RunTask(h.runner, std::move(task));
  };
  auto missing = read(h.files.PersistentReadAsync("missing.json"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().Kind, ErrorKind::Missing);
  EXPECT_EQ(read(h.files.PersistentReadAsync("a.json")), platform::Bytes({'{', '}'}));
  EXPECT_FALSE(read(h.files.StreamingAssetsAsync("none.json")));
  EXPECT_FALSE(read(h.files.StreamingAssetsAsync("e.json")));
  // Writing does not create the folders in the path, so this fails.
  EXPECT_FALSE(platform::RunTask(h.runner, h.files.PersistentWriteAsync("no/folder/x", {1})));
}

}  // namespace
}  // namespace tinfold::content
