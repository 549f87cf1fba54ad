/*
 * Drives the component trees of the persistent and loaded scenes. UpdateScene flattens a tree into
 * a list before calling anything, because a callback may destroy or create objects. DrawTree
 * recurses instead, handing each child its parent's transform, alpha and clip. The persistent
 * scene goes first in each pass, so it updates before the loaded scenes and is drawn before them.
 */
#include "ui/stage.hpp"

#include "ui/canvas_group.hpp"
#include "ui/draw_context.hpp"

namespace tinfold::ui {

Stage::Stage(platform::FrameScheduler& schedulerIn, platform::Graphics* graphicsIn,
             const platform::Input* inputIn, Vec2 screen, bool driveFromScheduler)
    : scheduler(schedulerIn),
      graphics(graphicsIn),
      input(inputIn),
      screenSize(screen),
      skin(std::make_unique<Skin>(graphicsIn)) {
  scenes = std::make_unique<SceneManager>(*this);
  events = std::make_unique<EventSystem>(*scenes);
  // Subscribed last, so that a tick finds the scenes and events already built.
  if (driveFromScheduler) tick = scheduler.EveryFrame([this](double dt) { Update(dt); });
}

Stage::~Stage() {
  // The tick stops first so no Update can meet a half-dismantled stage. Tweens go before the
  // objects they animate, and the event system before the scenes it was built on.
  tick.Cancel();
  tweens.Clear();
  events.reset();
  scenes.reset();
}

void Stage::SetScreenSize(Vec2 size) {
  screenSize = size;
  scenes->SetScreenSize(size);
}

void Stage::KeepAcrossLoads(SceneObject& object) {
  // An object already kept stays under its present parent; moving it again would pull it up to the
  // root.
  if (object.GetScene() == &scenes->Persistent()) return;
  object.SetParent(scenes->Persistent().Root());
}

namespace {
// The live components of a subtree, in tree order, taken before any of them runs so
// that objects created or moved during the pass wait for the next frame.
void Collect(SceneObject& o, std::vector<Component*>& out) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  for (const auto& c : o.Components()) out.push_back(c.get());
  for (const auto& child : o.Children()) Collect(*child, out);
}
}  // namespace

void Stage::UpdateScene(Scene& scene, double dt, bool late) {
  std::vector<Component*> list;
  Collect(scene.Root(), list);
  std::vector<std::weak_ptr<bool>> tokens;
  tokens.reserve(list.size());
  // Tokens are taken before the first call, since one component may destroy the owner of a later
  // one and leave its list entry dangling.
  for (Component* c : list) tokens.push_back(c->Owner().AliveToken());
  for (size_t i = 0; i < list.size(); ++i) {
    auto token = tokens[i].lock();
    if (!token || !*token) continue;
    Component* c = list[i];
    if (!c->IsActiveAndEnabled() || !c->awoken) continue;
    if (late) {
      // A component that the update pass has not started yet gets no LateUpdate this frame.
      if (c->started) c->LateUpdate(dt);
      continue;
    }
    if (!c->started) {
      // Set before the call, so Start cannot run twice. Start may disable its own component, hence
      // the second check before Update.
      c->started = true;
      c->Start();
      if (!c->IsActiveAndEnabled()) continue;
    }
    c->Update(dt);
  }
}

void Stage::Update(double dt) {
  deltaTime = dt;
  ++frame;
  scenes->ProcessPending(frame);
  if (input) events->Process(*input);
  UpdateScene(scenes->Persistent(), dt, false);
  for (Scene* s : scenes->LoadedScenes()) UpdateScene(*s, dt, false);
  // Between the two passes, so LateUpdate sees the values the tweens have just written.
  tweens.Update(dt);
  UpdateScene(scenes->Persistent(), dt, true);
  for (Scene* s : scenes->LoadedScenes()) UpdateScene(*s, dt, true);
  scenes->Persistent().Sweep();
  for (Scene* s : scenes->LoadedScenes()) s->Sweep();
}

namespace {
void DrawTree(SceneObject& o, DrawContext parent, const Transform2D& parentToScreen) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  const Transform2D screenFromLocal = parentToScreen.Then(o.Rect().LocalToParent());
  // A fresh context per object keeps its changes from reaching siblings. Nested groups multiply:
  // 0.5 inside 0.5 draws at 0.25.
  DrawContext ctx{parent.Graphics, parent.Skins, screenFromLocal, parent.Alpha, parent.Clip};
  if (auto* group = o.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
    ctx.Alpha *= group->Alpha;
    if (ctx.Alpha <= 0) return;
  }
  if (auto* mask = o.GetComponent<RectMask>(); mask && mask->IsActiveAndEnabled()) {
    // Clipping uses the mask's bounding box on screen, and applies to the object's own components
    // as well as its children.
    const Rect box = TransformBounds(screenFromLocal, o.Rect().LocalRect());
    ctx.Clip = Intersect(ctx.Clip, platform::RectF{box.X, box.Y, box.Width, box.Height});
    if (ctx.Clip->Width <= 0 || ctx.Clip->Height <= 0) return;
  }
  for (const auto& c : o.Components()) {
    if (c->IsActiveAndEnabled()) c->Draw(ctx);
  }
  for (const auto& child : o.Children()) DrawTree(*child, ctx, screenFromLocal);
}
}  // namespace

void Stage::Draw() {
  if (!graphics) return;
  // World (pixels, y up) to target pixels (y down).
  const Transform2D screenFromWorld{1, 0, 0, -1, 0, screenSize.Y};
  DrawContext root{*graphics, *skin, screenFromWorld, 1, std::nullopt};
  auto drawScene = [&](Scene& s) {
    for (const auto& child : s.Root().Children()) {
      DrawTree(*child, root, screenFromWorld.Then(s.Root().Rect().LocalToParent()));
    }
  };
  drawScene(scenes->Persistent());
  for (Scene* s : scenes->LoadedScenes()) drawScene(*s);
}

}  // namespace tinfold::ui
