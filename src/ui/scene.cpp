/*
 * Owns one tree of objects, keeps its root fitted to the screen and searches it depth first,
 * parents before children. Destruction has two steps: objects are marked, then Sweep frees them,
 * so searches pass over marked objects and everything below them.
 */
#include "ui/scene.hpp"

#include <functional>

namespace tinfold::ui {

Scene::Scene(std::string sceneName, Stage* stageIn, Vec2 screen)
    : name(std::move(sceneName)), stage(stageIn), root(std::make_unique<SceneObject>(name)) {
  root->SetSceneRecursive(this);
  SetScreenSize(screen);
}

Scene::~Scene() {
  // Runs while the root and the scene's other members still exist.
  DestroyAll();
}

void Scene::SetScreenSize(Vec2 size) {
  screenSize = size;
  auto& r = root->Rect();
  r.Pivot = {0.5f, 0.5f};
  r.SizeDelta = size;
  // On a 1080 by 1920 screen the pivot sits at (540, 960), which puts the lower-left corner at the
  // origin.
  r.AnchoredPosition = size * 0.5f;
}

namespace {
void Walk(const SceneObject& o, const std::function<bool(const SceneObject&)>& visit) {
  if (o.IsDestroyed()) return;
  // False only keeps the walk out of this object's children; siblings are still visited, so the
  // searches check `found` themselves.
  if (!visit(o)) return;
  for (const auto& child : o.Children()) Walk(*child, visit);
}
}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  const SceneObject* found = nullptr;
  Walk(*root, [&](const SceneObject& o) {
    if (!found && o.HasTag(tag)) found = &o;
    return !found;
  });
  return const_cast<SceneObject*>(found);
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  Walk(*root, [&](const SceneObject& o) {
    if (o.HasTag(tag)) out.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  return out;
}

SceneObject* Scene::FindObject(std::string_view objectName) const {
  const SceneObject* found = nullptr;
  Walk(*root, [&](const SceneObject& o) {
    if (!found && &o != root.get() && o.Name == objectName) found = &o;
    return !found;
  });
  return const_cast<SceneObject*>(found);
}

void Scene::Wake() {
  // Set first, so the scene already counts as live while its objects wake.
  live = true;
  root->WakeTree();
}

void Scene::Sweep() {
  root->Sweep();
}

void Scene::DestroyAll() {
  if (!root) return;
  for (const auto& child : root->Children()) child->Destroy();
  root->Sweep();
}

}  // namespace tinfold::ui
