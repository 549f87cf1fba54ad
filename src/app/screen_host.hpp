#pragma once

#include <string>
#include <vector>

#include "app/script_target.hpp"
#include "platform/graphics.hpp"

namespace tinfold::app {

class ScriptRunner;

// The scenes as the frame loop sees them: updated once a frame after the input
// and the scheduler's steps, then drawn.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual void Update(double dt) = 0;
  virtual void Draw(platform::Graphics& graphics) = 0;
  virtual std::string ActiveScene() const = 0;
  // Something moves on its own (a tween, also one still in its delay): frames must come.
  virtual bool Animating() const { return false; }
  // While only steady loops move: how often they need a frame, in seconds of game time
  // (Tween::SetFrameInterval); 0 when something needs every frame.
  virtual double AnimationFrameInterval() const { return 0; }
  virtual std::vector<ScriptControl> Controls() const = 0;
  // Script commands of the screens themselves ("open-picture NAME", …).
  virtual void AddScriptCommands(ScriptRunner& runner) { (void)runner; }
};

}  // namespace tinfold::app
