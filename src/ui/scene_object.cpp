/*
 * Maintains the object tree and turns changes of active flag, parent and lifetime into component
 * callbacks. SetActive and SetParent compare ActiveInHierarchy before and after the change, then
 * call WakeTree or SendEnable if it differs, and only in a live scene. The flags awoken and
 * enableSent on each component make repeated calls harmless: Awake runs once, and OnEnable and
 * OnDisable alternate. Destruction has two stages: Destroy marks the subtree and sends the
 * callbacks, and Sweep later frees what is marked.
 */
#include "ui/scene_object.hpp"

#include <algorithm>

#include "ui/scene.hpp"
#include "ui/stage.hpp"

namespace tinfold::ui {

Scene* Component::GetScene() const {
  return owner ? owner->GetScene() : nullptr;
}

Stage* Component::GetStage() const {
  Scene* scene = GetScene();
  return scene ? scene->GetStage() : nullptr;
}

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyed && owner && owner->ActiveInHierarchy();
}

// The flag is stored even when no callback can be sent yet. WakeTree reads it once the object
// becomes active in a live scene.
void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!owner || !owner->GetScene() || !owner->GetScene()->IsLive()) return;
  if (!owner->ActiveInHierarchy()) return;
  if (value) {
    RunAwake();
    RunEnable();
  } else {
    RunDisable();
  }
}

void Component::RunAwake() {
  if (awoken || destroyed) return;
  // Set before the call, so an Awake that leads back here does not run twice.
  awoken = true;
  Awake();
}

// OnEnable requires an earlier Awake. enableSent remembers that it went out, so RunDisable sends
// OnDisable only to a component that was told it was enabled.
void Component::RunEnable() {
  if (enableSent || !enabled || destroyed || !awoken) return;
  enableSent = true;
  OnEnable();
}

void Component::RunDisable() {
  if (!enableSent) return;
  enableSent = false;
  OnDisable();
}

SceneObject::SceneObject(std::string name) : Name(std::move(name)), rect(*this) {}

SceneObject::~SceneObject() {
  // Children first, so a component's OnDestroy can still reach its parent.
  children.clear();
  // Already false if Destroy() ran before the memory is freed; OnDestroy is then not sent again.
  if (*alive) DestroyNow();
}

void SceneObject::AddTag(std::string tag) {
  if (!HasTag(tag)) tags.push_back(std::move(tag));
}

void SceneObject::RemoveTag(std::string_view tag) {
  std::erase_if(tags, [&](const std::string& t) { return t == tag; });
}

bool SceneObject::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// One inactive or destroyed ancestor is enough to make the whole branch inactive.
bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent) {
    if (!o->activeSelf || o->destroyed) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  // Must be read before the flag changes. Switching on a child of an inactive parent gives false
  // both times and sends nothing; its callbacks come when the parent is switched on.
  const bool wasActive = ActiveInHierarchy();
  activeSelf = active;
  if (!scene || !scene->IsLive()) return;
  if (!wasActive && ActiveInHierarchy()) WakeTree();
  if (wasActive && !ActiveInHierarchy()) SendEnable(false);
}

SceneObject& SceneObject::CreateChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *child;
  child->parent = this;
  child->SetSceneRecursive(scene);
  children.push_back(std::move(child));
  return ref;
}

// Hands ownership to the caller and clears parent, but leaves scene as it was; SetParent updates
// that afterwards. A root has no parent and yields null.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  if (!parent) return nullptr;
  auto& list = parent->children;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  parent = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject& newParent, int index) {
  if (&newParent == this || !parent) return;
  for (const SceneObject* p = &newParent; p; p = p->parent) {
    if (p == this) return;  // never under one's own descendant
  }
  const bool wasActive = ActiveInHierarchy();
  auto self = Detach();
  auto& list = newParent.children;
  // The index counts the siblings left after detaching: moving A to index 1 in A, B, C gives B, A,
  // C. An index out of range appends.
  const auto at =
      index < 0 || index > static_cast<int>(list.size()) ? list.end() : list.begin() + index;
  list.insert(at, std::move(self));
  parent = &newParent;
  SetSceneRecursive(newParent.scene);
  if (!scene || !scene->IsLive()) return;
  if (!wasActive && ActiveInHierarchy()) WakeTree();
  if (wasActive && !ActiveInHierarchy()) SendEnable(false);
}

// Destroyed siblings still count until Sweep removes them. A root reports 0.
int SceneObject::SiblingIndex() const {
  if (!parent) return 0;
  const auto& list = parent->children;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetAsLastSibling() {
  if (parent) SetParent(*parent, -1);
}

void SceneObject::SetAsFirstSibling() {
  if (parent) SetParent(*parent, 0);
}

// The owner is set and the component stored before Awake runs, so Awake can already reach its
// object, its scene and itself through GetComponent.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner = this;
  Component* c = component.get();
  components.push_back(std::move(component));
  if (scene && scene->IsLive() && ActiveInHierarchy()) {
    c->RunAwake();
    c->RunEnable();
  }
}

void SceneObject::SetSceneRecursive(Scene* newScene) {
  scene = newScene;
  for (auto& child : children) child->SetSceneRecursive(newScene);
}

void SceneObject::WakeTree() {
  if (!activeSelf || destroyed) return;
  // Awake for the whole subtree first, then OnEnable, so wiring done in Awake is
  // complete before any component acts on it.
  std::vector<Component*> list;
  // An explicit stack visits parents before children. Children are pushed in reverse, so the first
  // one is popped first and callbacks follow sibling order.
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf || o->destroyed) continue;
    for (auto& c : o->components) list.push_back(c.get());
    for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(it->get());
  }
  for (Component* c : list) {
    if (c->enabled) c->RunAwake();
  }
  // enabled is read again because an Awake may have switched a component off. Components added
  // during Awake are not in the list; Attach wakes them itself.
  for (Component* c : list) {
    if (c->enabled) c->RunEnable();
  }
}

void SceneObject::SendEnable(bool enabledNow) {
  if (!activeSelf && enabledNow) return;
  for (auto& c : components) {
    if (!enabledNow) c->RunDisable();
  }
  for (auto& child : children) {
    // A child that is switched off itself got its OnDisable earlier, so its branch is skipped.
    if (child->activeSelf) child->SendEnable(enabledNow);
  }
}

void SceneObject::Destroy() {
  if (destroyed) return;
  if (!parent) return;  // a scene's root goes with its scene
  const bool wasActive = ActiveInHierarchy();
  // The whole subtree gets OnDisable before the first OnDestroy. Once destroyed is set, the
  // children's own Destroy calls see an inactive hierarchy and do not repeat this pass.
  if (wasActive) SendEnable(false);
  destroyed = true;
  for (auto& child : children) child->Destroy();
  DestroyNow();
}

void SceneObject::DestroyNow() {
  destroyed = true;
  if (!*alive) return;
  *alive = false;
  // The alive token is already false here, so an ObjectRef to this object yields null inside
  // OnDestroy. Components that never awoke get no OnDestroy.
  for (auto& c : components) {
    if (c->destroyed) continue;
    c->RunDisable();
    c->destroyed = true;
    if (c->awoken) c->OnDestroy();
  }
}

// Erasing the owning pointer frees the whole branch, so raw pointers to destroyed objects end
// here. Only survivors are searched further.
void SceneObject::Sweep() {
  std::erase_if(children, [](const std::unique_ptr<SceneObject>& c) { return c->destroyed; });
  for (auto& child : children) child->Sweep();
}

void SceneObject::DontDestroyOnLoad() {
  if (!scene || !scene->GetStage()) return;
  scene->GetStage()->KeepAcrossLoads(*this);
}

// Takes one name per round: "Panel/Title" finds Panel, then Title among its children. The first
// match is final, so with two children named Panel only the first is searched. An empty path
// returns this object.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (current && !path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children) {
      if (!child->destroyed && child->Name == part) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children) {
    if (child->destroyed) continue;
    if (child->Name == name) return child.get();
    if (auto* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

}  // namespace tinfold::ui
