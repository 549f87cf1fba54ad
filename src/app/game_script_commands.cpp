#include "app/game_script_commands.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "game/game_controller.hpp"
#include "game/view/game_script_access.hpp"
#include "platform/input.hpp"

namespace tinfold::app {
namespace {

using game::view::GameScriptAccess;
using platform::InputState;
using platform::RectF;
using platform::Vec2;

constexpr int Finger = 1;  // the one-finger gestures' finger, as the built-in taps use
// Upper bounds of the waits, in frames of 1/60 s.
constexpr int OpenFrames = 600;
constexpr int SettleFrames = 300;
constexpr int DragFrames = 24;
constexpr int MaxDrags = 80;
// The part of the body, per side, that a cell is dragged out of when it can be.
constexpr float Inset = 0.15f;
// One drag moves at most this share of the body per axis, so it starts and ends on it.
constexpr float DragReach = 0.35f;

// The commands' own memory: where and when the last tap went, so that the next
// one never counts as the second of a double tap (which would not paint).
struct TapLog {
  double Time = -1e9;
  Vec2 Point;
};

std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string SceneName(ScriptRunner& runner) {
  auto name = runner.Target().ActiveScene();
  return name.empty() ? std::string("none") : name;
}

// Runs frames until `done`, at most `limit`; whether it came true.
bool FramesUntil(ScriptRunner& runner, int limit, const std::function<bool()>& done) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    if (runner.Target().QuitRequested()) return false;
    runner.Frames(1);
  }
  return done();
}

RectF Shrunk(const RectF& r, float share) {
  return {r.X + r.Width * share, r.Y + r.Height * share, r.Width * (1 - 2 * share),
          r.Height * (1 - 2 * share)};
}

class GameCommands {
 public:
  GameCommands(ui::Stage& stage, popups::StageOpener& opener, const content::ServiceHub& services)
      : stage(stage), opener(opener), services(services) {}

  Result<void> OpenPicture(ScriptRunner& runner, const std::string& name) {
    auto opened = GameScriptAccess::OpenPicture(stage, opener, services, name);
    if (!opened) return std::unexpected(opened.error());
    if (*opened != game::view::GameScene::SceneName) {
      // A finished picture's button opens its completed screen.
      if (!FramesUntil(runner, OpenFrames, [&] {
            ui::Scene* scene = stage.Scenes().FindScene(*opened);
            return scene && stage.Scenes().InputScene() == scene;
          })) {
        return Fail("the picture '" + name + "' did not open ('" + SceneName(runner) + "')");
      }
      runner.Frames(1);
      return {};
    }
    auto controller = [&]() -> game::GameController* {
      auto* scene = GameScriptAccess::Find(stage);
      return scene ? scene->Controller() : nullptr;
    };
    bool open = FramesUntil(runner, OpenFrames, [&] {
      auto* c = controller();
      return c && (c->LoadError() || (c->CurrentState() == game::GameController::State::Playing &&
                                      GameScriptAccess::Find(stage)->Picture()->Started()));
    });
    if (auto* c = controller(); c && c->LoadError()) {
      return Fail("the picture '" + name + "' could not be opened: " + *c->LoadError());
    }
    if (!open) return Fail("the picture '" + name + "' did not open ('" + SceneName(runner) + "')");
    // The game zooms to its first open cell shortly after it starts; the picture is
    // the player's once that has played.
    runner.Frames(
        static_cast<int>(std::ceil(game::GameController::GiftInitDelay / ScriptRunner::FrameTime)) +
        1);
    FramesUntil(runner, SettleFrames, [&] { return AtRest(); });
    return {};
  }

  Result<void> TapCell(ScriptRunner& runner, picture::Int2 cell) {
    if (!FramesUntil(runner, SettleFrames, [&] { return GameScriptAccess::TakesTouches(stage); })) {
      return Fail("no picture takes touches now (the active scene is '" + SceneName(runner) + "')");
    }
    auto where = GameScriptAccess::Locate(stage, cell);
    if (!where) return Fail("there is no cell " + CellName(cell) + " in the open picture");
    if (!where->PaintMode) {
      // A tap in the overview zooms in on the tapped point.
      if (auto shown = BringOnScreen(runner, cell); !shown) return shown;
      Tap(runner, GameScriptAccess::Locate(stage, cell)->CellCentre);
      FramesUntil(runner, SettleFrames, [&] { return Idle(); });
      where = GameScriptAccess::Locate(stage, cell);
      if (!where || !where->PaintMode) {
        return Fail("tapping cell " + CellName(cell) + " in the overview did not zoom in");
      }
    }
    if (auto shown = BringOnScreen(runner, cell); !shown) return shown;
    Tap(runner, GameScriptAccess::Locate(stage, cell)->CellCentre);
    return {};
  }

 private:
  static std::string CellName(picture::Int2 cell) {
    return "(" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")";
  }

  // The picture is still: no zoom animation, no fling (a popup may be over it).
  bool AtRest() {
    auto* scene = GameScriptAccess::Find(stage);
    if (!scene || !scene->Picture() || !scene->Picture()->Started()) return false;
    const auto& state = scene->Picture()->State();
    return state.CurrentPhase() == game::PaintViewState::Phase::None &&
           !state.Viewport().Moving() && !state.Viewport().Dragging();
  }
  // Takes touches and is still.
  bool Idle() { return GameScriptAccess::TakesTouches(stage) && AtRest(); }

  // Drags the picture until the cell's centre is well inside the body, or as far
  // in as the picture's edge lets it come.
  Result<void> BringOnScreen(ScriptRunner& runner, picture::Int2 cell) {
    std::optional<Vec2> before;
    for (int drag = 0; drag <= MaxDrags; ++drag) {
      auto where = GameScriptAccess::Locate(stage, cell);
      if (!where) return Fail("the picture closed while looking for cell " + CellName(cell));
      const Vec2 p = where->CellCentre;
      const RectF inner = Shrunk(where->Body, Inset);
      const bool outX = p.X < inner.X || p.X >= inner.X + inner.Width;
      const bool outY = p.Y < inner.Y || p.Y >= inner.Y + inner.Height;
      const bool reaches = GameScriptAccess::ReachesPicture(stage, p);
      if (reaches && !outX && !outY) return {};
      // The axes to move: those out of the middle, or both when a control covers it.
      const bool moveX = outX || !outY, moveY = outY || !outX;
      // The picture's edge holds it: a cell on the body is as far in as it gets.
      if (before && (!moveX || std::abs(before->X - p.X) < 1) &&
          (!moveY || std::abs(before->Y - p.Y) < 1)) {
        if (reaches && where->Body.Contains(p)) return {};
        break;
      }
      before = p;
      Drag(runner, where->Body, p, moveX, moveY);
    }
    return Fail("cell " + CellName(cell) + " could not be brought where a finger reaches it");
  }

  // One drag from the body's middle towards bringing `p` there along the chosen
  // axes, eased in and out like a finger, then the fling is left to settle. It
  // always travels far enough to be a drag, never a tap.
  void Drag(ScriptRunner& runner, const RectF& body, Vec2 p, bool moveX, bool moveY) {
    const Vec2 centre{body.X + body.Width * 0.5f, body.Y + body.Height * 0.5f};
    auto reach = [](float d, float extent) {
      return std::clamp(d, -extent * DragReach, extent * DragReach);
    };
    const Vec2 delta{moveX ? reach(centre.X - p.X, body.Width) : 0,
                     moveY ? reach(centre.Y - p.Y, body.Height) : 0};
    const Vec2 from{centre.X - delta.X * 0.5f, centre.Y - delta.Y * 0.5f};
    runner.Frames(DragFrames + 2, [&](int frame, InputState& input) {
      if (frame == 0) {
        input.PointerDown(Finger, from);
        return;
      }
      const float t = std::min(1.0f, static_cast<float>(frame) / DragFrames);
      const float eased = t * t * (3 - 2 * t);
      const Vec2 at{from.X + delta.X * eased, from.Y + delta.Y * eased};
      if (frame <= DragFrames) {
        input.PointerMove(Finger, at);
      } else {
        input.PointerUp(Finger, at);
      }
    });
    // A frame without a finger: the next touch starts afresh and may be a tap.
    runner.Frames(1);
    FramesUntil(runner, SettleFrames, [&] { return Idle(); });
  }

  // Down in one frame, up in the next, after a frame without a finger; first waits
  // out the double-tap window of a previous tap nearby.
  void Tap(ScriptRunner& runner, Vec2 point) {
    // A touch that follows another without a frame between is never a tap.
    runner.Frames(1);
    const double window = InputState::TapInterval + 2 * ScriptRunner::FrameTime;
    if (std::hypot(point.X - last.Point.X, point.Y - last.Point.Y) <= InputState::TapDistance) {
      FramesUntil(runner, SettleFrames,
                  [&] { return stage.Scheduler().Time() - last.Time > window; });
    }
    runner.Tap(point);
    last = {stage.Scheduler().Time(), point};
  }

  ui::Stage& stage;
  popups::StageOpener& opener;
  const content::ServiceHub& services;
  TapLog last;
};

}  // namespace

void AddGameScriptCommands(ScriptRunner& runner, ui::Stage& stage, popups::StageOpener& opener,
                           const content::ServiceHub& services) {
  auto commands = std::make_shared<GameCommands>(stage, opener, services);

  runner.Add(
      {"open-picture", "open-picture NAME", 1, 1, false,
       [](const auto&) -> Result<void> { return {}; },
       [commands](ScriptRunner& r, const auto& a) { return commands->OpenPicture(r, a[0]); }});

  runner.Add({"tool", "tool bucket|bomb on|off", 2, 2, false,
              [](const auto& a) -> Result<void> {
                if (a[0] != "bucket" && a[0] != "bomb") return Fail("the tool is bucket or bomb");
                if (a[1] != "on" && a[1] != "off") return Fail("the state is on or off");
                return {};
              },
              [&stage](ScriptRunner&, const auto& a) {
                return GameScriptAccess::SetTool(stage, a[0], a[1] == "on");
              }});

  runner.Add({"tap-cell", "tap-cell X Y", 2, 2, false,
              [](const auto& a) -> Result<void> {
                if (!WholeNumber(a[0]) || !WholeNumber(a[1])) {
                  return Fail("X and Y must be whole cell numbers from 0");
                }
                return {};
              },
              [commands](ScriptRunner& r, const auto& a) {
                return commands->TapCell(r, {*WholeNumber(a[0]), *WholeNumber(a[1])});
              }});

  runner.Add({"expect-painted", "expect-painted N", 1, 1, false,
              [](const auto& a) -> Result<void> {
                if (!WholeNumber(a[0])) return Fail("N must be a whole number of cells");
                return {};
              },
              [&stage](ScriptRunner&, const auto& a) -> Result<void> {
                auto painted = GameScriptAccess::PaintedCount(stage);
                if (!painted) return std::unexpected(painted.error());
                const int expected = *WholeNumber(a[0]);
                if (*painted == expected) return {};
                return Fail("expected " + std::to_string(expected) + " painted cells, but " +
                            std::to_string(*painted) + " are painted");
              }});
}

}  // namespace tinfold::app
