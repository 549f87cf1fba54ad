/*
 * Keeps a stack of loaded scenes, bottom to top, beside a persistent scene that loads and unloads
 * leave alone. LoadScene and UnloadScene only queue a request; ProcessPending carries requests out
 * in order on a later frame, so a scene is not torn down in the middle of the call that asked for
 * it. The active pointer is either null or one of the loaded scenes.
 */
#include "ui/scene_manager.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

SceneManager::SceneManager(Stage& stageIn)
    : stage(stageIn),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad", &stageIn, stageIn.ScreenSize())) {
  persistent->Wake();
}

SceneManager::~SceneManager() {
  // Top scenes first, as they were loaded over the ones below.
  while (!loaded.empty()) loaded.pop_back();
  // Goes last, so its objects still exist while the loaded scenes are torn down.
  persistent.reset();
}

void SceneManager::Register(std::string name, SceneFactory factory) {
  factories[std::move(name)] = std::move(factory);
}

bool SceneManager::IsRegistered(std::string_view name) const {
  return factories.find(name) != factories.end();
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode,
                             std::function<void(Scene&)> onLoaded) {
  Operation op;
  op.frame = currentFrame;
  op.load = true;
  op.name = std::string(name);
  op.mode = mode;
  op.onLoaded = std::move(onLoaded);
  pending.push_back(std::move(op));
}

void SceneManager::UnloadScene(Scene& scene, std::function<void()> onUnloaded) {
  Operation op;
  op.frame = currentFrame;
  op.load = false;
  op.unload = &scene;
  op.onUnloaded = std::move(onUnloaded);
  pending.push_back(std::move(op));
}

void SceneManager::SetActiveScene(Scene& scene) {
  if (&scene == persistent.get()) return;
  if (std::any_of(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == &scene; })) {
    active = &scene;
  }
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : loaded) out.push_back(s.get());
  return out;
}

Scene* SceneManager::FindScene(std::string_view name) const {
  for (const auto& s : loaded) {
    if (s->Name() == name) return s.get();
  }
  return nullptr;
}

Scene* SceneManager::InputScene() const {
  // Searches from the top, so a scene with hit testing switched off lets input through to the one
  // below.
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
    if ((*it)->HitTestingEnabled()) return it->get();
  }
  return nullptr;
}

SceneObject* SceneManager::FindWithTag(std::string_view tag) const {
  if (auto* o = persistent->FindWithTag(tag)) return o;
  for (const auto& s : loaded) {
    if (auto* o = s->FindWithTag(tag)) return o;
  }
  return nullptr;
}

void SceneManager::ProcessPending(long long frame) {
  // Must be set before the loop, because new requests are stamped with it. One made while frame 6
  // is processed carries 6, fails the `< 6` test and runs on the next frame.
  currentFrame = frame;
  // Operations requested while these run wait for the next frame.
  while (!pending.empty() && pending.front().frame < frame) {
    Operation op = std::move(pending.front());
    // Removed before it runs, since callbacks may add to the queue.
    pending.pop_front();
    if (op.load) {
      DoLoad(op);
    } else {
      DoUnload(op);
    }
  }
}

void SceneManager::SetScreenSize(Vec2 size) {
  persistent->SetScreenSize(size);
  for (auto& s : loaded) s->SetScreenSize(size);
}

void SceneManager::DoLoad(Operation& op) {
  auto factory = factories.find(op.name);
  if (factory == factories.end()) {
    platform::LogError("no scene is named \"", op.name, "\"; returning to ", FallbackScene);
    // The name check stops endless recursion when the fallback itself has no factory. The callback
    // of the failed request is not called.
    if (op.name != FallbackScene && IsRegistered(FallbackScene)) {
      Operation fallback;
      fallback.name = FallbackScene;
      fallback.mode = LoadMode::Single;
      DoLoad(fallback);
    }
    return;
  }
  if (op.mode == LoadMode::Single) {
    // Cleared before the scenes go, so it does not point to a freed one and the new scene becomes
    // active below. Other modes keep the current active scene.
    active = nullptr;
    while (!loaded.empty()) loaded.pop_back();
  }
  loaded.push_back(std::make_unique<Scene>(op.name, &stage, stage.ScreenSize()));
  Scene* scene = loaded.back().get();
  if (!active) active = scene;
  // A factory may copy what it needs (a map, a vector) before the stack changes again.
  SceneFactory build = factory->second;
  // The scene is already in the stack, so the factory can look it up by name. Waking waits until
  // the whole tree is built, and the callback comes after both.
  build(*scene);
  scene->Wake();
  if (op.onLoaded) op.onLoaded(*scene);
}

void SceneManager::DoUnload(Operation& op) {
  // An earlier request may have removed the scene already, so the pointer is only compared, not
  // followed. The callback runs either way.
  const bool found = std::any_of(loaded.begin(), loaded.end(),
                                 [&](const auto& s) { return s.get() == op.unload; });
  if (found) Remove(op.unload);
  if (op.onUnloaded) op.onUnloaded();
}

void SceneManager::Remove(Scene* scene) {
  auto it =
      std::find_if(loaded.begin(), loaded.end(), [&](const auto& s) { return s.get() == scene; });
  // The caller has checked that the scene is in the list. It is taken out and the active scene
  // handed to the top of the stack before it is destroyed, so code run by its destruction no
  // longer finds it here.
  std::unique_ptr<Scene> gone = std::move(*it);
  loaded.erase(it);
  if (active == scene) active = loaded.empty() ? nullptr : loaded.back().get();
  gone.reset();
}

}  // namespace tinfold::ui
