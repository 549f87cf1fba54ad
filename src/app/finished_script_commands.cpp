/*
 * Drives the finished-picture screens from a script by registering commands with a ScriptRunner.
 * Each command runs on the main loop: it starts work or taps the screen, then steps frames until
 * the result shows or a frame limit is reached. Recording a finish is a coroutine that reports
 * through an optional the command polls. Shares are caught by a target installed in the platform,
 * whose counter is compared with the number already checked. AddTo has to come before the screens
 * share anything, or the counter misses it.
 */
#include "app/finished_script_commands.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/script_runner.hpp"
#include "codec/png_encoder.hpp"
#include "finished/picture_sharer.hpp"
#include "finished/shape_masks.hpp"
#include "finished/view_loader.hpp"
#include "records/constants.hpp"
#include "records/game_service.hpp"
#include "records/player_service.hpp"
#include "records/thumbnail_maker.hpp"
#include "remote/finish_journal.hpp"
#include "remote/remote_data_service.hpp"
#include "screens/screen_names.hpp"
#include "ui/color_picker.hpp"
#include "ui/scene.hpp"
#include "util/date_time.hpp"
#include "util/display_service.hpp"

namespace tinfold::app {

namespace {

using content::Constants;

// How long a command waits for the game's files and shares: 10 s of game time.
constexpr int WaitFrames = 600;
// A finished picture counts ten minutes of painting unless the script says otherwise.
constexpr int DefaultSeconds = 600;

// Frames until `done` says so, at most WaitFrames.
bool RunUntil(ScriptRunner& runner, const std::function<bool()>& done) {
  // The condition is tested before each frame, so a result that is already there costs no frame.
  for (int i = 0; i < WaitFrames && !done(); ++i) {
    if (runner.Target().QuitRequested()) break;
    runner.Frames(1);
  }
  // Asked once more, because the last frame, or the one that requested the quit, may have
  // completed the work.
  return done();
}

Result<int> ParseSeconds(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text and values too large for an int set ec; "90s" parses as 90 but stops at the "s", so
  // the end check rejects it.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) {
    return Fail("SECONDS must be a whole number of seconds: '" + text + "'");
  }
  return value;
}

Result<ui::Color> ParseHexColor(const std::string& text) {
  auto hex = std::string_view(text);
  if (hex.starts_with('#')) hex.remove_prefix(1);
  unsigned value = 0;
  auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
  // The length is checked after the optional "#" is gone, so "#ff8000" and "ff8000" both pass
  // while "fff" fails. The end check catches "12345g", where parsing stops one character short.
  if (hex.size() != 6 || ec != std::errc() || end != hex.data() + hex.size()) {
    return Fail("RRGGBB must be six hex digits: '" + text + "'");
  }
  // For ff8000 the shifts 16, 8 and 0 pick out 255, 128 and 0, which become 1, about 0.502 and 0.
  auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xff) / 255; };
  return ui::Color{channel(16), channel(8), channel(0), 1};
}

std::string HexOf(ui::Color c) {
  std::ostringstream out;
  out << std::hex << std::setfill('0');
  // The width applies to one output only, so it is set again for each channel; without it a
  // channel of 5 would print as "5" and not "05". The cast to int makes the byte print as a number
  // and not as a character.
  for (float v : {c.R, c.G, c.B})
    out << std::setw(2) << static_cast<int>(picture::ChannelToByte(v));
  return out.str();
}

// "rounded-square" or "rounded square"; none for a name that is no shape.
std::optional<std::size_t> ShapeIndex(std::string name) {
  // The shape names are compared with spaces, so hyphens are turned into them first. The index
  // returned is also the number at the end of the shape's button name, which PressShape relies on.
  std::replace(name.begin(), name.end(), '-', ' ');
  for (std::size_t i = 0; i < finished::AllShapes.size(); ++i) {
    if (finished::ShapeName(finished::AllShapes[i]) == name) return i;
  }
  return std::nullopt;
}

// Width and height from a PNG's header chunk.
std::optional<std::pair<std::uint32_t, std::uint32_t>> PngSize(const std::string& bytes) {
  static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
  // 24 bytes cover the signature (8), the chunk's length and type (4 each), and the width and
  // height (4 each). Testing the size first keeps the reads below in bounds.
  if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Most significant byte first: 00 00 04 38 gives 1080. The cast to an unsigned byte stops
    // values from 0x80 up being sign-extended into the upper bits.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  return std::pair{be32(16), be32(20)};
}

// Width and height from a GIF's logical screen descriptor.
std::optional<std::pair<std::uint32_t, std::uint32_t>> GifSize(const std::string& bytes) {
  // Ten bytes hold the six-character signature and two 16-bit sizes. A GIF87a file is refused too.
  if (bytes.size() < 10 || bytes.compare(0, 6, "GIF89a") != 0) return std::nullopt;
  auto le16 = [&](std::size_t at) {
    // Least significant byte first: 38 04 gives 0x0438, which is 1080.
    return std::uint32_t(static_cast<std::uint8_t>(bytes[at])) |
           std::uint32_t(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
  };
  return std::pair{le16(6), le16(8)};
}

// What the game does on the last cell, without opening "Win": the thumbnail in colour,
// then the finish itself (save entry with its end, the records, the pending finish, the
// progress file deleted).
platform::Task<void> RecordFinish(finished::FinishedPlatform& platform, content::Services s,
                                  std::string name, int seconds, content::Picture cut,
                                  std::optional<Result<void>>& outcome) {
  // The name and the picture are taken by value because the coroutine needs them after it first
  // suspends. The outcome is a reference, so the caller's optional has to outlive the flow; it
  // stays empty until one of the exits below fills it.
  finished::ViewLoader loader(platform.Files, platform.Tasks);
  auto view = co_await loader.LoadAsync(s.Game.Data, name);
  if (!view) {
    outcome = std::unexpected(view.error());
    co_return;
  }
  // Named, not a temporary of the co_await: GCC 12 destroys those twice.
  auto record = std::make_shared<finished::ViewData>(std::move(*view));
  // The shared pointer lets the closure be copied without copying the pixels. The closure moves
  // the palette and the indexes out of the record, so it can do its work only once. The widescreen
  // setting is read here, before the job goes to the background.
  auto encode = [record, cut, wide = s.Display.Widescreen] {
    picture::PaintData data;
    data.Width = record->Width;
    data.Height = record->Height;
    data.Palette = std::move(record->Palette);
    data.Indexs = std::move(record->Indexs);
    // Sized from the indexes, so this has to follow the move above; every cell gets the same
    // value.
    data.Process.emplace(data.Indexs.size(), std::uint8_t{255});
    return codec::EncodePng(
        content::MakeThumbnail(std::move(data), content::ThumbnailLook::Colour, cut, wide));
  };
  auto png = co_await platform.Tasks.Background(std::move(encode));
  if (!png) {
    outcome = std::unexpected(png.error());
    co_return;
  }
  // The thumbnail is written before the finish is committed, so a failed load, encode or write
  // leaves the records untouched.
  auto written = co_await platform.Files.WriteAll(content::ThumbnailPath(name), std::move(*png));
  if (!written) {
    outcome = std::move(written);
    co_return;
  }
  const content::FinishServices services{platform.Files, s.Game, s.Player, s.Remote};
  // The cell count comes from the catalogue entry's size: a 40 x 30 picture counts 1200.
  co_await content::FinishJournal::Commit(
      services,
      content::FinishJournal::Prepare(services, name, cut.Width * cut.Height, seconds,
                                      content::DateTime::FromLocalTime(platform.Clock.Now())));
  // Set last, so FinishPicture goes on only after the commit has returned.
  outcome = Result<void>{};
}

}  // namespace

std::string FinishedScriptCommands::ScriptShareTarget::LocationOf(
    const std::string& dataPath) const {
  return dataFolder + "/" + dataPath;
}

void FinishedScriptCommands::ScriptShareTarget::Open(const std::string& dataPath,
                                                     std::function<void(Result<void>)> done) {
  (void)dataPath;
  // Reports success without opening anything. The callback is posted and not called here, so the
  // caller has returned from Open before it runs.
  tasks.PostToMain([done = std::move(done)] { done({}); });
}

void FinishedScriptCommands::ScriptShareTarget::SaveCopy(
    const std::string& dataPath, const std::string& name,
    std::function<void(Result<platform::SavedCopy>)> done) {
  (void)name;
  // Count and path change at once, before the posted callback runs. Only the latest path is kept.
  ++count;
  lastPath = dataPath;
  tasks.PostToMain([done = std::move(done)] { done(Fail("scripted runs keep no copy")); });
}

// The parameter is copied into the member first and moved into the share target last. This depends
// on dataFolder being declared before share in the class.
FinishedScriptCommands::FinishedScriptCommands(ui::Stage& stage, popups::StageOpener& opener,
                                               const content::ServiceHub& services,
                                               finished::FinishedPlatform& platform,
                                               std::string dataFolder)
    : stage(stage),
      opener(opener),
      services(services),
      platform(platform),
      dataFolder(dataFolder),
      share(std::move(dataFolder), platform.Tasks) {}

// The platform keeps a pointer to a member of this object and the handlers capture this, so the
// object has to outlive both the runner's commands and any share still under way.
void FinishedScriptCommands::AddTo(ScriptRunner& runner) {
  platform.Share = &share;
  auto noCheck = [](const std::vector<std::string>&) -> Result<void> { return {}; };

  // The handler dereferences ParseSeconds without looking at the result, so it relies on this
  // check having accepted the same arguments. PressShape and PickColor depend on their checks in
  // the same way.
  runner.Add({"finish-picture", "finish-picture NAME [SECONDS]", 1, 2, false,
              [](const auto& a) -> Result<void> {
                if (a.size() < 2) return {};
                auto seconds = ParseSeconds(a[1]);
                if (!seconds) return std::unexpected(seconds.error());
                return {};
              },
              [this](ScriptRunner& r, const auto& a) {
                return FinishPicture(r, a[0], a.size() > 1 ? *ParseSeconds(a[1]) : DefaultSeconds);
              }});
  runner.Add({"shape", "shape NAME", 1, 1, true,
              [](const auto& a) -> Result<void> {
                if (ShapeIndex(a[0])) return {};
                return Fail("no shape named '" + a[0] +
                            "' (square, circle, rounded-square, diamond, heart, star)");
              },
              [this](ScriptRunner& r, const auto& a) { return PressShape(r, a[0]); }});
  runner.Add({"pick-color", "pick-color RRGGBB", 1, 1, false,
              [](const auto& a) -> Result<void> {
                auto c = ParseHexColor(a[0]);
                if (!c) return std::unexpected(c.error());
                return {};
              },
              [this](ScriptRunner& r, const auto& a) { return PickColor(r, a[0]); }});
  runner.Add({"expect-share", "expect-share [PATH]", 0, 1, true, noCheck,
              [this](ScriptRunner& r, const auto& a) {
                return ExpectShare(r, a.empty() ? std::string() : a[0]);
              }});
}

Result<void> FinishedScriptCommands::FinishPicture(ScriptRunner& runner, const std::string& name,
                                                   int seconds) {
  // Null until the services are up, so a script that runs this too early gets an error.
  const content::Services* given = services.Get();
  if (!given) return Fail("finish-picture: the game's services are not up yet");
  // Imported pictures live in a catalogue of their own, and the name alone decides which one is
  // searched.
  const bool imported = Constants::IsImportName(name);
  const auto* entry =
      imported ? given->Game.Import.Pictures.Find(name) : given->Game.Data.Pictures.Find(name);
  if (!entry) return Fail("finish-picture: no picture named '" + name + "'");

  std::optional<Result<void>> outcome;
  auto flow = platform::StartFlow(RecordFinish(platform, *given, name, seconds, *entry, outcome));
  // False after the frame limit or a quit; an error from the flow itself counts as done and is
  // reported below.
  if (!RunUntil(runner, [&] { return outcome.has_value(); })) {
    return Fail("finish-picture: " + name + " was not recorded within 10 s");
  }
  if (!*outcome) return Fail("finish-picture: " + outcome->error().Message);
  // The lobby reads the records when it starts: loaded again, it shows the picture done.
  if (runner.Target().ActiveScene() == screens::ScreenNames::LobbyScene) {
    opener.LoadScene(screens::ScreenNames::LobbyScene);
    runner.Frames(2);
  }
  return {};
}

Result<void> FinishedScriptCommands::PressShape(ScriptRunner& runner, const std::string& name) {
  // The third shape in AllShapes has index 2, so its button is "ShapeButton2".
  const auto button = "ShapeButton" + std::to_string(*ShapeIndex(name));
  for (const auto& control : runner.Target().Controls()) {
    if (control.Name != button) continue;
    // Taps the middle of the button: X 100 with width 60 gives 130.
    runner.Tap({control.Rect.X + control.Rect.Width / 2, control.Rect.Y + control.Rect.Height / 2});
    return {};
  }
  return Fail("shape: no shape button '" + button + "' to press on the scene '" +
              runner.Target().ActiveScene() + "'");
}

Result<void> FinishedScriptCommands::PickColor(ScriptRunner& runner, const std::string& hex) {
  auto* scene = stage.Scenes().FindScene(screens::ScreenNames::ColorPickerPopup);
  std::vector<ui::ColorPicker*> pickers;
  if (scene) scene->Root().GetComponentsInChildren(pickers);
  // The emptiness test has to come first, since front() needs an element.
  if (pickers.empty() || !pickers.front()->IsActiveAndEnabled()) {
    return Fail("pick-color: the colour picker is not open");
  }
  auto* picker = pickers.front();
  const auto hsv = ui::RgbToHsv(*ParseHexColor(hex));
  // A point of a local rectangle at the fractions (fx, fy), kept half a unit inside
  // so the edges of the square and the bar still count as on them.
  auto at = [picker](ui::Rect r, float fx, float fy) {
    // On a bar from 0 to 200, fraction 1 gives 199.5 and fraction 0 gives 0.5. The size has to be
    // at least 1, or the lower bound of the clamp would exceed the upper.
    auto inside = [](float from, float size, float f) {
      return std::clamp(from + f * size, from + 0.5f, from + size - 0.5f);
    };
    return picker->Owner().Rect().LocalToScreen(
        {inside(r.X, r.Width, fx), inside(r.Y, r.Height, fy)});
  };
  // Hue runs along the bar's width, so the tap is at half its height. In the square, saturation
  // runs along X and value along Y.
  runner.Tap(at(picker->HueRect(), hsv.H, 0.5f));
  runner.Tap(at(picker->SquareRect(), hsv.S, hsv.V));
  // Prints what the picker holds after both taps, not what was asked for; the half-unit inset
  // alone can make the two differ slightly.
  runner.Out() << "picked " << HexOf(picker->CurrentColor()) << '\n';
  runner.Out().flush();
  return {};
}

Result<void> FinishedScriptCommands::ExpectShare(ScriptRunner& runner, const std::string& copyTo) {
  // A share counted before this command began satisfies it without waiting a frame.
  if (!RunUntil(runner, [&] { return share.Count() > sharesChecked; })) {
    return Fail("expect-share: no picture was shared within 10 s");
  }
  // Takes in every share so far: if the count went from 1 to 3, this one command uses up both and
  // looks only at the last.
  sharesChecked = share.Count();
  const std::string shared = share.LastPath();
  const auto path = dataFolder + "/" + shared;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves this empty, and the format checks below then report it.
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string what;
  if (shared == finished::PictureSharer::SheetFile) {
    // The printable sheet: a whole PDF, its size in bytes.
    if (!image.starts_with("%PDF-") || image.rfind("%%EOF") == std::string::npos) {
      return Fail("expect-share: " + shared + " is not a whole PDF");
    }
    what = "PDF " + std::to_string(image.size()) + " bytes";
  } else {
    // The file name decides the expected format: GIF for the timelapse, PNG for anything else.
    auto size = shared == finished::PictureSharer::TimelapseFile ? GifSize(image) : PngSize(image);
    if (!size) return Fail("expect-share: " + shared + " is not the image it should be");
    what = std::to_string(size->first) + 'x' + std::to_string(size->second);
  }
  runner.Out() << "shared " << shared << ' ' << what << '\n';
  runner.Out().flush();
  // AddTo passes an empty path when the argument is left out. The copy is written from the bytes
  // already checked, not read from the file again.
  if (!copyTo.empty()) {
    std::ofstream out(copyTo, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out) return Fail("expect-share: cannot write " + copyTo);
  }
  return {};
}

}  // namespace tinfold::app
