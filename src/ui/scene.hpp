#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/scene_object.hpp"

namespace tinfold::ui {

class Stage;

// One loaded screen: a tree under a root that covers the screen (pixels, y up,
// pivot at the centre). Scenes are made by the SceneManager from registered factories.
class Scene {
 public:
  Scene(std::string name, Stage* stage, Vec2 screenSize);
  ~Scene();

  const std::string& Name() const { return name; }
  SceneObject& Root() { return *root; }
  const SceneObject& Root() const { return *root; }
  Stage* GetStage() const { return stage; }

  Vec2 ScreenSize() const { return screenSize; }
  void SetScreenSize(Vec2 size);

  // The touch hit-testing of this scene's controls (PopupHelpers.SetSceneActive).
  bool HitTestingEnabled() const { return hitTesting; }
  void SetHitTestingEnabled(bool enabled) { hitTesting = enabled; }

  // True once built and woken: components added from then on wake at once.
  bool IsLive() const { return live; }

  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // The first object with this name anywhere in the scene (inactive ones too).
  SceneObject* FindObject(std::string_view objectName) const;

  // Wakes every active object; the SceneManager calls it when a load completes.
  void Wake();
  // Frees objects destroyed during the frame.
  void Sweep();
  // Destroys every object (OnDestroy runs) ahead of the scene's end.
  void DestroyAll();

 private:
  std::string name;
  Stage* stage;
  Vec2 screenSize;
  bool hitTesting = true;
  bool live = false;
  std::unique_ptr<SceneObject> root;
};

}  // namespace tinfold::ui
