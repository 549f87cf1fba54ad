#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/scene.hpp"

namespace tinfold::ui {

class Stage;

// Builds a scene's objects and components; runs when the load completes.
using SceneFactory = std::function<void(Scene&)>;

enum class LoadMode {
  Single,    // replaces every loaded scene (objects kept across loads survive)
  Additive,  // on top of the loaded ones: popups
};

// The registry of scenes by name and the stack of loaded ones. Loads and unloads
// are asynchronous: they complete at the start of a later frame, and their
// completion callbacks run then, on the main thread.
class SceneManager {
 public:
  // The scene a name that no factory answers to falls back to.
  static constexpr const char* FallbackScene = "Lobby";

  explicit SceneManager(Stage& stage);
  ~SceneManager();

  void Register(std::string name, SceneFactory factory);
  bool IsRegistered(std::string_view name) const;

  void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single,
                 std::function<void(Scene&)> onLoaded = {});
  // Unloads a loaded scene; afterwards the topmost remaining scene is active if the
  // unloaded one was.
  void UnloadScene(Scene& scene, std::function<void()> onUnloaded = {});

  Scene* ActiveScene() const { return active; }
  void SetActiveScene(Scene& scene);
  // Loaded scenes from the bottom of the stack to the top.
  std::vector<Scene*> LoadedScenes() const;
  Scene* FindScene(std::string_view name) const;
  // The topmost scene whose hit-testing is on: the one that receives touches.
  Scene* InputScene() const;
  // Where objects kept across loads live; never unloaded.
  Scene& Persistent() { return *persistent; }

  // Searches the persistent objects and every loaded scene.
  SceneObject* FindWithTag(std::string_view tag) const;

  bool HasPendingOperations() const { return !pending.empty(); }
  // Completes operations requested before this frame; the Stage calls it first thing.
  void ProcessPending(long long frame);
  void SetScreenSize(Vec2 size);

 private:
  struct Operation {
    long long frame = 0;
    bool load = true;
    std::string name;
    LoadMode mode = LoadMode::Single;
    std::function<void(Scene&)> onLoaded;
    Scene* unload = nullptr;
    std::function<void()> onUnloaded;
  };
  void DoLoad(Operation& op);
  void DoUnload(Operation& op);
  void Remove(Scene* scene);

  Stage& stage;
  std::map<std::string, SceneFactory, std::less<>> factories;
  std::vector<std::unique_ptr<Scene>> loaded;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  std::deque<Operation> pending;
  long long currentFrame = 0;
};

}  // namespace tinfold::ui
