#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/graphics.hpp"
#include "ui/component.hpp"
#include "ui/geometry.hpp"

namespace tinfold::ui {

// A simple particle effect in the object's local space: bursts and a steady rate of
// small squares (or a texture) shot out in a cone, falling with gravity, spinning and
// fading over their life. Celebrations: confetti, sparkles.
class ParticleEffect : public Component {
 public:
  struct Burst {
    float Time = 0;  // seconds after Play
    int Count = 30;
  };

  float Duration = 2;  // seconds of emission per cycle
  bool Looping = false;
  bool PlayOnAwake = false;
  float RateOverTime = 0;  // particles per second
  std::vector<Burst> Bursts{{0, 40}};
  float LifetimeMin = 1.2f, LifetimeMax = 2.0f;
  float SpeedMin = 600, SpeedMax = 1400;  // local units per second
  float SizeMin = 18, SizeMax = 34;
  float Direction = 90;  // degrees: 90 = up
  float Spread = 50;     // degrees either side
  float Gravity = 1600;  // local units per second², downwards
  float SpinMax = 360;   // degrees per second either way
  float Drag = 0;        // share of the speed lost per second (air: paper flutters down)
  // Particles start anywhere in this rectangle around the object's origin (local units):
  // a line across the top rains confetti.
  Vec2 EmitArea{0, 0};
  // Paper confetti: each piece turns over as it spins, its width following the cosine.
  bool Flip = false;
  std::vector<Color> Colors{{0.98f, 0.36f, 0.45f, 1},
                            {0.36f, 0.42f, 0.96f, 1},
                            {0.99f, 0.80f, 0.25f, 1},
                            {0.30f, 0.80f, 0.55f, 1}};
  std::shared_ptr<platform::Texture> Texture;  // none: rounded squares
  std::uint32_t Seed = 1;

  void Play();
  void Stop();  // stops emitting; living particles finish
  void Clear();
  // From its beginning: the particles go and emission starts over.
  void Restart() {
    Clear();
    Play();
  }
  bool IsPlaying() const { return playing; }
  size_t ParticleCount() const { return particles.size(); }
  // Where the living particles are, local units (tests).
  std::vector<Vec2> Positions() const;

  void Draw(DrawContext& ctx) override;

 protected:
  void Awake() override;
  void Update(double dt) override;

 private:
  struct Particle {
    Vec2 Position, Velocity;
    float Age = 0, Lifetime = 1, Size = 20, Angle = 0, Spin = 0;
    Color Tint;
  };
  void Emit(int count);
  float Random(float lo, float hi);

  std::vector<Particle> particles;
  std::mt19937 random{1};
  bool playing = false;
  float time = 0;
  float rateDebt = 0;
  size_t nextBurst = 0;
};

}  // namespace tinfold::ui
