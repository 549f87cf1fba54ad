// Deleting an imported picture end to end: the import page, its delete button, the
// "Confirm" popup and what Yes leaves in the data folder and the records.
#include <gtest/gtest.h>

#include "lobby/view/lobby_scene.hpp"
#include "lobby/view/lobby_view.hpp"
#include "lobby/view/picture_button_view.hpp"
#include "lobby_fixture.hpp"
#include "picture/paint_data.hpp"
#include "platform/input.hpp"
#include "popups/confirm/confirm_popup.hpp"
#include "popups/confirm/confirm_view.hpp"
#include "records/file_helpers.hpp"
#include "records/import_entry.hpp"
#include "screens/services.hpp"
#include "ui/button.hpp"
#include "ui/pager.hpp"
#include "ui/recording_graphics.hpp"
#include "ui/scene.hpp"
#include "ui/stage.hpp"
#include "ui/text.hpp"

namespace tinfold::lobby {
namespace {

std::string Text(const platform::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Keys in the map's own order, so comparing the result with a list checks the order of the records
// too.
template <class V>
std::vector<std::string> Keys(const content::OrderedMap<V>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

// Two imported pictures in a data folder as the import flow leaves them: the record,
// the entry in "importsave.json", a save record with its progress file and a thumbnail.
// The lobby opens on the import page.
class DeleteImportTest : public ::testing::Test {
 protected:
  // Files and records are put in place first, then the services are set, and the scene is loaded
  // last, because it finds the records through the services.
  DeleteImportTest() {
    content::GameImport imports;
    content::GameSave saves;
    for (const std::string name : {"ipx_1", "ipx_2"}) {
      picture::PaintData p;
      p.Width = 6;
      p.Height = 4;
      p.Palette = {{1, 0, 0, 1}, {0, 0, 1, 1}};
      // 6 by 4 makes 24 cells, which alternate between the two palette colours.
      for (int i = 0; i < 24; ++i) p.Indexs.push_back(static_cast<std::uint8_t>(i % 2));
      h.Put("import/" + name + ".bytes", *p.ToBytes());
      // The tests only ask whether this file exists, so its contents do not matter.
      h.Put("process/" + name + ".bytes", platform::Bytes{1, 2, 3});
      h.Put("thumbnails/" + name + ".png", testing::PngOf(8, 5, 90));
      imports.Pictures.Set(name, content::ImportedPictureEntry(p));
      content::PictureSave save;
      save.Size = 24;
      saves.Pictures.Set(name, save);
    }
    const std::string importJson = imports.ToJson();
    h.Put("importsave.json", platform::Bytes(importJson.begin(), importJson.end()));
    // The records as the loading scene reads them.
    h.game.Import = *content::GameImport::Parse(importJson);
    // Set in memory only. No "gamesave.json" is put in the folder, so its appearance later proves
    // that the delete saved the records, and its absence that No wrote nothing.
    h.game.Save = saves;
    h.player.LobbyStartingScreen = ImportPage;

    RegisterLobbyScene(opener, services, platform);
    popups::RegisterConfirmPopup(opener);
    opener.Register("Loading", [](ui::Scene&) {});
    files = std::make_unique<content::FileHelpers>(h.counting, h.web, "file:///packaged/");
    services.Set({h.game, h.player, h.remote, h.display, files.get()});
    opener.LoadScene("Lobby");
    Frames(3);
  }

  // The input moves on after the frame, so a press or release made just before the call is still
  // current while that frame runs.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.Frame();
      input.NextFrame(h.scheduler.Time());
    }
  }
  // Presses and releases at the centre of the object, with a frame after each, so that the scene
  // sees them as two separate events.
  void TapOn(ui::SceneObject& object) {
    const auto r = object.Rect().ScreenRect();
    const ui::Vec2 at{r.X + r.Width / 2, r.Y + r.Height / 2};
    input.PointerDown(0, at);
    Frames(1);
    input.PointerUp(0, at);
    Frames(1);
  }
  LobbyView& Screen() {
    return *stage.Scenes().FindScene("Lobby")->FindObject("Lobby")->GetComponent<LobbyView>();
  }
  PicturesView& Grid() { return Screen().Controller()->PicturesView(); }
  // The shown button of `name`.
  PictureButtonView* ButtonOf(const std::string& name) {
    std::vector<PictureButtonView*> views;
    Screen().Owner().GetComponentsInChildren(views);
    for (auto* v : views) {
      // A view with a negative ID shows no picture at the moment, so its name is not looked at.
      if (v->Button().ID >= 0 && v->Button().PictureName() == name) return v;
    }
    return nullptr;
  }
  // Null while the popup is not open.
  popups::ConfirmView* Confirm() {
    ui::Scene* popup = stage.Scenes().FindScene("Confirm");
    return popup ? popup->FindObject("View")->GetComponent<popups::ConfirmView>() : nullptr;
  }
  std::string Active() { return stage.Scenes().ActiveScene()->Name(); }
  // Taps the delete button of ipx_1 and waits for the popup.
  popups::ConfirmView& AskToDelete() {
    PictureButtonView* button = ButtonOf("ipx_1");
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_NE(button, nullptr);
    TapOn(*button->Owner().Find("DeleteButton"));
    Frames(2);
    EXPECT_EQ(Active(), "Confirm");
    return *Confirm();
  }
  // True while at least one of the three files is left, so false means that all of them are gone.
  bool FilesOf(const std::string& name) {
    return h.Has("import/" + name + ".bytes") || h.Has("process/" + name + ".bytes") ||
           h.Has("thumbnails/" + name + ".png");
  }

  // The order matters: the stage takes the scheduler, graphics and input above it, and the opener
  // takes the stage. Destruction runs the other way, so each goes before what it refers to.
  testing::LobbyHarness h;
  tinfold::testing::RecordingGraphics graphics;
  platform::InputState input;
  std::unique_ptr<content::FileHelpers> files;
  content::ServiceHub services;
  ui::Stage stage{h.scheduler, &graphics, &input, {1080, 1920}};
  popups::StageOpener opener{stage.Scenes(), &graphics};
  LobbyPlatform platform{h.runner, &graphics, {}};
};

TEST_F(DeleteImportTest, YesRemovesThePictureItsFilesAndItsRecords) {
  ASSERT_EQ(Grid().Host(), ImportPage);
  ASSERT_EQ(Grid().Layout().NameOrder, (std::vector<std::string>{"ipx_1", "ipx_2"}));

  popups::ConfirmView& confirm = AskToDelete();
  EXPECT_EQ(confirm.TitleText()->Content, "Are you sure?");
  EXPECT_EQ(confirm.DescriptionText()->Content, "Are you sure you want to remove this photo?");
  TapOn(confirm.YesButton()->Owner());
  // Waits for both effects of Yes: the files gone and the save record written. The record did not
  // exist before, so finding it is enough.
  ASSERT_TRUE(h.Pump([&] { return !FilesOf("ipx_1") && h.Has("gamesave.json"); }));
  h.Settle();
  Frames(2);

  EXPECT_EQ(stage.Scenes().FindScene("Confirm"), nullptr) << "Yes closes the popup";
  EXPECT_EQ(Active(), "Lobby");
  EXPECT_TRUE(FilesOf("ipx_2")) << "the other picture keeps its files";
  EXPECT_EQ(Grid().Layout().NameOrder, std::vector<std::string>{"ipx_2"});
  EXPECT_FALSE(h.game.Import.Pictures.Contains("ipx_1"));
  EXPECT_FALSE(h.game.Save.Pictures.Contains("ipx_1"));
  // The records on disk say the same.
  auto imports = content::GameImport::Parse(Text(h.fs.Files()["importsave.json"]));
  auto saves = content::GameSave::Parse(Text(h.fs.Files()["gamesave.json"]));
  ASSERT_TRUE(imports && saves);
  EXPECT_EQ(Keys(imports->Pictures), std::vector<std::string>{"ipx_2"});
  EXPECT_EQ(Keys(saves->Pictures), std::vector<std::string>{"ipx_2"});

  // The lobby has the input again: the remaining picture can be deleted too.
  PictureButtonView* other = ButtonOf("ipx_2");
  ASSERT_NE(other, nullptr);
  TapOn(*other->Owner().Find("DeleteButton"));
  Frames(2);
  EXPECT_EQ(Active(), "Confirm");
}

TEST_F(DeleteImportTest, NoKeepsEverything) {
  popups::ConfirmView& confirm = AskToDelete();
  TapOn(confirm.NoButton()->Owner());
  // Lets pending work finish first, so a delete or write set off by No would show in the checks
  // below.
  h.Settle();
  Frames(2);
  EXPECT_EQ(Active(), "Lobby");
  EXPECT_TRUE(FilesOf("ipx_1"));
  EXPECT_TRUE(h.game.Import.Pictures.Contains("ipx_1"));
  EXPECT_EQ(Grid().Layout().NameOrder, (std::vector<std::string>{"ipx_1", "ipx_2"}));
  EXPECT_FALSE(h.Has("gamesave.json")) << "nothing written";
}

}  // namespace
}  // namespace tinfold::lobby
