#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/ease.hpp"
#include "ui/geometry.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {

class CanvasGroup;
class Graphic;
class TweenManager;

enum class LoopType { Restart, Yoyo };

// A value animated over game time. Start values are taken when the tween starts
// (after its delay), so a tween made now and started later begins from where its
// target is then. A tween whose target object is destroyed dies with it, silently.
class Tween {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease value) {
    ease = value;
    return *this;
  }
  // loops < 0: endless.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops = count;
    loopType = type;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay = seconds;
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
  }
  Tween& SetTarget(SceneObject* object) {
    target = object;
    hasTarget = object != nullptr;
    return *this;
  }
  // A steady loop that reads well drawn only every `seconds` of game time (a pulse that
  // waits for a tap): while nothing else moves, frames need not come more often.
  Tween& SetFrameInterval(float seconds) {
    frameInterval = seconds;
    return *this;
  }
  float FrameInterval() const { return frameInterval; }

  // Stops where it is; the completion callback does not run.
  void Kill() { killed = true; }
  // Jumps to the end and runs the completion callback (endless loops: one loop).
  void Complete();
  bool IsActive() const { return !killed && !completed; }
  bool IsCompleted() const { return completed; }
  float Duration() const { return duration; }
  // One loop times the loop count (endless: one loop).
  float FullDuration() const { return duration * static_cast<float>(loops > 0 ? loops : 1); }
  SceneObject* Target() const { return target.Get(); }
  bool TargetGone() const { return hasTarget && !target.Get(); }

 protected:
  explicit Tween(float seconds) : duration(seconds) {}
  // Takes the start values.
  virtual void Begin() {}
  // Shows the state at `eased` progress (0..1 after the ease) of one loop.
  virtual void Apply(float eased) { (void)eased; }
  // Shows the state `t` seconds into one loop; sequences override it.
  virtual void GotoLocal(float t, bool forward);
  // Shows the state `t` seconds after the start over all loops.
  void Goto(float t, bool forward = true);

  float duration;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float delay = 0;
  std::function<void()> onComplete;

 private:
  friend class TweenManager;
  friend class Sequence;
  // Advances by dt; true when the tween has ended (completed or killed).
  bool Step(float dt);
  void Finish();

  ObjectRef target;
  float frameInterval = 0;  // 0: every frame
  bool hasTarget = false;
  bool begun = false;
  bool killed = false;
  bool completed = false;
  bool inSequence = false;
  float elapsed = 0;
  int lastLoop = 0;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween from a start value (taken at the start) to an end value through a setter.
class PropertyTween final : public Tween {
 public:
  PropertyTween(float seconds, std::function<void()> begin, std::function<void(float)> apply)
      : Tween(seconds), begin(std::move(begin)), apply(std::move(apply)) {}

 protected:
  void Begin() override {
    if (begin) begin();
  }
  void Apply(float eased) override {
    if (apply) apply(eased);
  }

 private:
  std::function<void()> begin;
  std::function<void(float)> apply;
};

// Tweens one after another (Append) or together (Join, Insert), with pauses and
// callbacks between them; the sequence as a whole can loop and ease like a tween.
class Sequence final : public Tween {
 public:
  Sequence() : Tween(0) { ease = Ease::Linear; }
  Sequence& Append(TweenPtr tween);
  // Starts with the last appended or joined tween.
  Sequence& Join(TweenPtr tween);
  Sequence& Insert(float at, TweenPtr tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);

 protected:
  void GotoLocal(float t, bool forward) override;

 private:
  struct Item {
    float start = 0;
    TweenPtr tween;                  // or:
    std::function<void()> callback;  // fired when reached going forward
    bool started = false;
    bool done = false;
  };
  void Add(float at, TweenPtr tween);
  std::vector<Item> items;
  float lastStart = 0;
  int loopSeen = -1;
};

// Runs every live tween once per frame (after the components' updates).
class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  TweenPtr Play(TweenPtr tween);
  void Update(double dt);
  // Kills every tween of an object (optionally completing them).
  void Kill(SceneObject& target, bool complete = false);
  void Clear() { tweens.clear(); }
  size_t Count() const;
  // The longest wait between frames that the running tweens allow: the shortest
  // FrameInterval among them, 0 when one needs every frame (or none runs).
  double FrameInterval() const;

  // The tween kinds of the screens. Each starts playing at once.
  TweenPtr LocalMove(SceneObject& object, Vec2 to, float seconds);
  TweenPtr Move(SceneObject& object, Vec2 worldTo, float seconds);
  TweenPtr Scale(SceneObject& object, Vec2 to, float seconds);
  TweenPtr AnchorPos(SceneObject& object, Vec2 to, float seconds);
  TweenPtr Fade(CanvasGroup& group, float to, float seconds);
  TweenPtr Fade(Graphic& graphic, float to, float seconds);
  TweenPtr Value(float from, float to, float seconds, std::function<void(float)> setter,
                 SceneObject* target = nullptr);
  std::shared_ptr<Sequence> CreateSequence(SceneObject* target = nullptr);

 private:
  std::vector<TweenPtr> tweens;
};

}  // namespace tinfold::ui
