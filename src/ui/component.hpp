#pragma once

namespace tinfold::ui {

class SceneObject;
class Scene;
class Stage;
struct DrawContext;

// Behaviour attached to a scene object. The hooks follow the object's life:
// Awake once when the object is first live and active, OnEnable/OnDisable as it is
// shown and hidden, Start before its first Update, OnDestroy when it goes.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& Owner() const { return *owner; }
  Scene* GetScene() const;
  Stage* GetStage() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Drawing, for components that show something; children draw after their parent.
  virtual void Draw(DrawContext&) {}
  // The rectangle (local space) in which touches hit this component, if it takes them.
  virtual bool HitTest(float localX, float localY) const {
    (void)localX;
    (void)localY;
    return false;
  }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update(double dt) { (void)dt; }
  // After every Update and the tweens of the frame: where scroll areas settle.
  virtual void LateUpdate(double dt) { (void)dt; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Stage;
  void RunAwake();
  void RunEnable();
  void RunDisable();

  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enableSent = false;
  bool destroyed = false;
};

}  // namespace tinfold::ui
