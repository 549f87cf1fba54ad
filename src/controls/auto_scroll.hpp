#pragma once

#include "ui/component.hpp"
#include "ui/scene_object.hpp"

namespace tinfold::ui {
class Pager;
}

namespace tinfold::controls {

// Turns a pager's pages on a timer: every `time` seconds of frame time one page on,
// wrapping to the first. A page the pager settles on (a swipe) restarts the count.
class AutoScroll : public ui::Component {
 public:
  float time = 5;
  ui::Pager* pager = nullptr;
  int pageId = 0;
  float totalTime = 0;

  void OnSelectionChangeEnd(int id);
  void Restart() { totalTime = 0; }

 protected:
  void Awake() override;
  void Start() override { Bind(); }
  void Update(double dt) override;
  void OnDestroy() override;

 private:
  // Listens to the pager set now (it may be set after the component was added).
  void Bind();
  int listener = 0;
  ui::Pager* listened = nullptr;
  ui::ObjectRef listenedOwner;  // the pager may go first
};

}  // namespace tinfold::controls
