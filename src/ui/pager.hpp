#pragma once

#include "ui/component.hpp"
#include "ui/event.hpp"
#include "ui/geometry.hpp"
#include "ui/pointer_events.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

class SceneObject;
class PageIndicator;

// A horizontal row of pages, each as wide as the pager, that snaps to whole pages.
// The pages are the children of Content (a child of the pager); the pager lays
// them out side by side every frame. A swipe farther than SwipeShare of a page, or
// faster than SwipeSpeed, moves one page on; anything less springs back.
class Pager : public Component, public DragHandler {
 public:
  SceneObject* Content = nullptr;
  PageIndicator* Indicator = nullptr;
  float SwipeShare = 0.2f;
  float SwipeSpeed = 900;     // units per second
  float TransitionSpeed = 9;  // per second: how fast the content closes on the page
  // The nearest page changed while moving (the page sliding in).
  Event<int> OnSelectionPageChanged;
  // The pager settled on a page.
  Event<int> OnSelectionChangeEnd;

  int PageCount() const;
  int CurrentPage() const { return currentPage; }
  // The page shown when the pager starts; later calls jump there at once.
  void SetStartingScreen(int page);
  int StartingScreen() const { return startingScreen; }
  // Glides to a page.
  void GoToScreen(int page);
  void NextScreen() { GoToScreen(currentPage + 1); }
  void PreviousScreen() { GoToScreen(currentPage - 1); }
  bool IsMoving() const { return dragging || moving; }

  bool HitTest(float x, float y) const override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 protected:
  void Start() override;
  void Update(double dt) override;
  void OnDisable() override;

 private:
  float PageWidth() const;
  void Layout();
  void JumpTo(int page);
  int Clamp(int page) const;
  int NearestPage() const;
  void TrackNearest();

  int startingScreen = 0;
  int currentPage = 0;
  int nearestPage = 0;
  bool started = false;
  bool dragging = false;
  bool moving = false;
  int dragPointer = -1;
  float targetX = 0;
  float laidOutWidth = 0;
  float dragStartX = 0;
  float pointerStartX = 0;
  float lastPointerX = 0;
  double dragTime = 0;
};

// The dots under a pager: one per page, the current one in the accent colour.
// A tap on a dot goes to its page.
class PageIndicator : public Component, public PointerHandler {
 public:
  Pager* Target = nullptr;
  float DotSize = 24;
  float Spacing = 48;
  Color DotColor = Skin::Current.Dot;
  Color CurrentColor = Skin::Accent;

  void Draw(DrawContext& ctx) override;
  bool HitTest(float x, float y) const override;
  void OnPointerClick(const PointerEvent& e) override;
  // The local centre of a page's dot.
  Vec2 DotCenter(int page) const;
};

}  // namespace tinfold::ui
