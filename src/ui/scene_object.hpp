#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/component.hpp"
#include "ui/rect_transform.hpp"

namespace tinfold::ui {

class Scene;

// One node of a scene: a name, tags, an active flag, components and a layout
// rectangle. Parents own their children; Destroy() takes effect at once for every
// query (the object and its children are no longer found, drawn or touched) and
// frees the memory at the end of the frame, so pointers held within a frame stay valid.
class SceneObject {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string Name;

  RectTransform& Rect() { return rect; }
  const RectTransform& Rect() const { return rect; }

  void AddTag(std::string tag);
  void RemoveTag(std::string_view tag);
  bool HasTag(std::string_view tag) const;
  const std::vector<std::string>& Tags() const { return tags; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  SceneObject* Parent() const { return parent; }
  Scene* GetScene() const { return scene; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }

  SceneObject& CreateChild(std::string name);
  // Moves this object under `newParent` (possibly in another scene), keeping its
  // layout values; at `index` among the new siblings, or last.
  void SetParent(SceneObject& newParent, int index = -1);
  int SiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children) {
      if (child->destroyed) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent) {
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (destroyed || (!includeInactive && !activeSelf)) return;
    for (const auto& c : components) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  // A direct child by name, or a path of names separated by '/'.
  SceneObject* Find(std::string_view path) const;
  // The first descendant (depth first) with this name, inactive ones included.
  SceneObject* FindDescendant(std::string_view name) const;

  void Destroy();
  bool IsDestroyed() const { return destroyed; }
  // Keeps the object (it must be at the top of its scene, or is moved there) when
  // its scene is replaced by a full load.
  void DontDestroyOnLoad();

  // A token that turns false when the object is destroyed; see ObjectRef.
  const std::shared_ptr<bool>& AliveToken() const { return alive; }

 private:
  friend class Scene;
  friend class Stage;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* newScene);
  void WakeTree();
  void SendEnable(bool enabledNow);
  void DestroyNow();
  void Sweep();
  std::unique_ptr<SceneObject> Detach();

  RectTransform rect;
  std::vector<std::string> tags;
  bool activeSelf = true;
  bool destroyed = false;
  SceneObject* parent = nullptr;
  Scene* scene = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A reference to a scene object that notices its destruction.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(SceneObject* object)  // NOLINT: implicit on purpose, like a pointer
      : object(object), token(object ? object->AliveToken() : nullptr) {}
  SceneObject* Get() const {
    auto t = token.lock();
    return t && *t ? object : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  SceneObject* object = nullptr;
  std::weak_ptr<bool> token;
};

}  // namespace tinfold::ui
