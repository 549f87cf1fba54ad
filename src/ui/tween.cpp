/*
 * Moves values over time: the manager steps its top-level tweens in Update, and a tween turns its
 * elapsed time into a loop and a time within it, then into an eased progress for a setter. Step
 * handles delay, end and completion, while the children of a sequence are placed by the sequence
 * through Goto. Callbacks may start, kill or complete tweens during a pass, so lists and callbacks
 * are copied before use. Ended tweens leave the manager's list after the pass.
 */
#include "ui/tween.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas_group.hpp"
#include "ui/graphic.hpp"

namespace tinfold::ui {

void Tween::GotoLocal(float t, bool forward) {
  (void)forward;
  // Progress before easing: 0.5 s into a 2 s loop gives 0.25. A zero duration counts as finished,
  // which also avoids the division.
  Apply(Evaluate(ease, duration > 0 ? t / duration : 1));
}

void Tween::Goto(float t, bool forward) {
  // Start values are read once, at the first placement; later loops reuse them.
  if (!begun) {
    begun = true;
    Begin();
  }
  if (duration <= 0) {
    lastLoop = 0;
    GotoLocal(0, forward);
    return;
  }
  const float total = loops > 0 ? duration * static_cast<float>(loops) : -1;
  int loop;
  float local;
  // The end belongs to the last loop: with 3 loops of 2 s, t = 6 gives loop 2 at local 2. The
  // division below would give loop 3 at local 0, the start again.
  if (total >= 0 && t >= total) {
    loop = loops - 1;
    local = duration;
  } else {
    loop = static_cast<int>(std::floor(t / duration));
    local = t - static_cast<float>(loop) * duration;
  }
  lastLoop = loop;
  // Odd loops run mirrored: with 2 s loops, t = 2.5 is loop 1 at 0.5 and is shown at 1.5. The
  // flipped direction keeps a sequence playing forward from firing callbacks on the way back.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) {
    GotoLocal(duration - local, !forward);
  } else {
    GotoLocal(local, forward);
  }
}

bool Tween::Step(float dt) {
  if (killed || completed) return true;
  if (TargetGone()) {
    killed = true;
    return true;
  }
  if (delay > 0) {
    delay -= dt;
    if (delay > 0) return false;
    // The part of the frame after the delay still counts: a delay of 0.1 and a dt of 0.25 leave
    // 0.15 to play.
    dt = -delay;
    delay = 0;
  }
  elapsed += dt;
  Goto(elapsed);
  if (loops > 0 && elapsed >= FullDuration()) {
    Finish();
    return true;
  }
  return killed;
}

void Tween::Finish() {
  if (completed) return;
  // Set before the callback runs, so a Complete called from inside it does nothing.
  completed = true;
  if (onComplete) {
    auto callback = onComplete;  // it may drop this tween
    callback();
  }
}

void Tween::Complete() {
  if (!IsActive()) return;
  elapsed = FullDuration();
  Goto(elapsed);
  Finish();
}

void Sequence::Add(float at, TweenPtr tween) {
  tween->inSequence = true;
  Item item;
  item.start = at;
  // Read now, so loops must be set before the tween is added. With a duration of 3, a 1.5 s tween
  // at 1 changes nothing and one at 2 makes it 3.5.
  duration = std::max(duration, at + tween->FullDuration());
  item.tween = std::move(tween);
  items.push_back(std::move(item));
}

Sequence& Sequence::Append(TweenPtr tween) {
  // Taken before Add extends the duration: after appends of 2 s and 1 s it is 2, where a Join then
  // starts too.
  lastStart = duration;
  Add(duration, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
  Add(lastStart, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
  Add(at, std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Item item;
  item.start = duration;
  item.callback = std::move(callback);
  items.push_back(std::move(item));
  return *this;
}

void Sequence::GotoLocal(float t, bool forward) {
  if (lastLoop != loopSeen) {
    // A new loop: callbacks and completions fire again.
    loopSeen = lastLoop;
    // Under Yoyo the marks stay, so each callback fires at most once in the whole run.
    if (loopType == LoopType::Restart) {
      for (auto& item : items) item.done = false;
    }
  }
  // Indexed because a callback may append items and move the storage; `item` is not used after a
  // callback.
  for (size_t i = 0; i < items.size(); ++i) {
    Item& item = items[i];
    if (item.callback) {
      if (forward && !item.done && t >= item.start) {
        item.done = true;
        auto callback = item.callback;
        callback();
        if (!IsActive()) return;
      }
      continue;
    }
    Tween& tween = *item.tween;
    if (!tween.IsActive() && !tween.completed) continue;  // killed alone
    // Leaves an item alone until its start, so its start values are not read early. Once started,
    // it is placed at 0 when a later loop goes back before its start.
    if (t < item.start && !item.started) continue;
    item.started = true;
    const float full = tween.FullDuration();
    tween.Goto(std::clamp(t - item.start, 0.0f, full), forward);
    // A child placed by Goto does not pass through Finish, so its completion callback is fired
    // here and its `completed` flag stays clear for the next loop.
    if (forward && !item.done && t - item.start >= full) {
      item.done = true;
      if (tween.onComplete) {
        auto callback = tween.onComplete;
        callback();
        if (!IsActive()) return;
      }
    }
  }
}

TweenPtr TweenManager::Play(TweenPtr tween) {
  tweens.push_back(tween);
  return tween;
}

void TweenManager::Update(double dt) {
  // Tweens started by callbacks during this pass wait for the next frame.
  std::vector<TweenPtr> running = tweens;
  for (auto& tween : running) {
    if (tween->inSequence) continue;
    tween->Step(static_cast<float>(dt));
  }
  std::erase_if(tweens, [](const TweenPtr& t) { return t->inSequence || !t->IsActive(); });
}

void TweenManager::Kill(SceneObject& target, bool complete) {
  // A copy, since completion callbacks may change the list. A sequence is matched by its own
  // target, not by those of its children.
  std::vector<TweenPtr> running = tweens;
  for (auto& tween : running) {
    if (tween->Target() != &target) continue;
    if (complete) {
      tween->Complete();
    } else {
      tween->Kill();
    }
  }
  std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive(); });
}

size_t TweenManager::Count() const {
  return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const TweenPtr& t) {
    return t->IsActive() && !t->inSequence && !t->TargetGone();
  }));
}

double TweenManager::FrameInterval() const {
  double interval = 0;
  for (const auto& t : tweens) {
    if (!t->IsActive() || t->inSequence || t->TargetGone()) continue;
    if (t->FrameInterval() <= 0) return 0;
    interval = interval > 0 ? std::min(interval, double{t->FrameInterval()}) : t->FrameInterval();
  }
  return interval;
}

namespace {
Vec2 LerpVec(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

// A tween of one Vec2 property of an object, read at the start and written each step.
TweenPtr VecTween(SceneObject& object, float seconds, std::function<Vec2(SceneObject&)> get,
                  std::function<void(SceneObject&, Vec2)> set, Vec2 to) {
  ObjectRef ref(&object);
  auto from = std::make_shared<Vec2>();
  auto tween = std::make_shared<PropertyTween>(
      seconds,
      [ref, from, get] {
        if (auto* o = ref.Get()) *from = get(*o);
      },
      [ref, from, set, to](float t) {
        if (auto* o = ref.Get()) set(*o, LerpVec(*from, to, t));
      });
  tween->SetTarget(&object);
  return tween;
}
}  // namespace

TweenPtr TweenManager::LocalMove(SceneObject& object, Vec2 to, float seconds) {
  return Play(VecTween(
      object, seconds, [](SceneObject& o) { return o.Rect().LocalPosition(); },
      [](SceneObject& o, Vec2 v) { o.Rect().SetLocalPosition(v); }, to));
}

// Interpolates in world space and converts each step through the parent's current transform, so a
// moving parent does not bend the path. Without a parent or an inverse, the world value serves as
// the local position.
TweenPtr TweenManager::Move(SceneObject& object, Vec2 worldTo, float seconds) {
  auto worldPosition = [](SceneObject& o) { return o.Rect().LocalToWorld().Apply({0, 0}); };
  return Play(VecTween(
      object, seconds, worldPosition,
      [](SceneObject& o, Vec2 v) {
        SceneObject* parent = o.Parent();
        auto inverse = parent ? parent->Rect().WorldToLocal() : std::nullopt;
        o.Rect().SetLocalPosition(inverse ? inverse->Apply(v) : v);
      },
      worldTo));
}

TweenPtr TweenManager::Scale(SceneObject& object, Vec2 to, float seconds) {
  return Play(VecTween(
      object, seconds, [](SceneObject& o) { return o.Rect().LocalScale; },
      [](SceneObject& o, Vec2 v) { o.Rect().LocalScale = v; }, to));
}

TweenPtr TweenManager::AnchorPos(SceneObject& object, Vec2 to, float seconds) {
  return Play(VecTween(
      object, seconds, [](SceneObject& o) { return o.Rect().AnchoredPosition; },
      [](SceneObject& o, Vec2 v) { o.Rect().AnchoredPosition = v; }, to));
}

TweenPtr TweenManager::Fade(CanvasGroup& group, float to, float seconds) {
  auto from = std::make_shared<float>(group.Alpha);
  // A plain pointer, so the group must live as long as the tween is stepped; with its owner as
  // target, Step ends the tween once the owner is gone.
  CanvasGroup* g = &group;
  auto tween = std::make_shared<PropertyTween>(
      seconds, [g, from] { *from = g->Alpha; },
      [g, from, to](float t) { g->Alpha = *from + (to - *from) * t; });
  tween->SetTarget(&group.Owner());
  return Play(tween);
}

TweenPtr TweenManager::Fade(Graphic& graphic, float to, float seconds) {
  auto from = std::make_shared<float>(graphic.Tint.A);
  Graphic* g = &graphic;
  auto tween = std::make_shared<PropertyTween>(
      seconds, [g, from] { *from = g->Tint.A; },
      [g, from, to](float t) { g->Tint.A = *from + (to - *from) * t; });
  tween->SetTarget(&graphic.Owner());
  return Play(tween);
}

TweenPtr TweenManager::Value(float from, float to, float seconds, std::function<void(float)> setter,
                             SceneObject* target) {
  auto tween = std::make_shared<PropertyTween>(
      seconds, nullptr, [from, to, setter](float t) { setter(from + (to - from) * t); });
  tween->SetTarget(target);
  return Play(tween);
}

std::shared_ptr<Sequence> TweenManager::CreateSequence(SceneObject* target) {
  auto sequence = std::make_shared<Sequence>();
  sequence->SetTarget(target);
  // Already playing while still empty: with zero duration the next Update would complete it, so
  // fill it before then.
  Play(sequence);
  return sequence;
}

}  // namespace tinfold::ui
