/*
 * Emits, moves and draws short-lived particles. Play only resets the emission clock; Update then
 * emits what is due, steps the living particles and removes the expired ones, and Draw reads the
 * result. Emission and motion are separate, so particles go on moving and ageing after Stop.
 */
#include "ui/particles.hpp"

#include <algorithm>
#include <cmath>

#include "ui/draw_context.hpp"
#include "ui/skin.hpp"

namespace tinfold::ui {

void ParticleEffect::Awake() {
  // The generator is seeded once here, so Play and Restart continue the random sequence instead of
  // repeating it.
  random.seed(Seed);
  if (PlayOnAwake) Play();
}

float ParticleEffect::Random(float lo, float hi) {
  // An empty or reversed range gives lo, since the distribution requires lo not to exceed hi.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

void ParticleEffect::Play() {
  playing = true;
  time = 0;
  rateDebt = 0;
  nextBurst = 0;
}

void ParticleEffect::Stop() {
  playing = false;
}

void ParticleEffect::Clear() {
  particles.clear();
  playing = false;
}

void ParticleEffect::Emit(int count) {
  constexpr float degrees = 3.14159265f / 180;
  for (int i = 0; i < count; ++i) {
    Particle p;
    // The defaults give angles from 40 to 140 degrees.
    const float angle = (Direction + Random(-Spread, Spread)) * degrees;
    const float speed = Random(SpeedMin, SpeedMax);
    p.Velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Halving a draw from the full extent either way centres the area: an X of 200 gives -100 to
    // 100.
    p.Position = {Random(-EmitArea.X, EmitArea.X) * 0.5f, Random(-EmitArea.Y, EmitArea.Y) * 0.5f};
    p.Lifetime = Random(LifetimeMin, LifetimeMax);
    p.Size = Random(SizeMin, SizeMax);
    p.Angle = Random(0, 360);
    p.Spin = Random(-SpinMax, SpinMax);
    if (!Colors.empty()) {
      const auto index = std::uniform_int_distribution<size_t>(0, Colors.size() - 1)(random);
      p.Tint = Colors[index];
    }
    particles.push_back(p);
  }
}

void ParticleEffect::Update(double dtIn) {
  const float dt = static_cast<float>(dtIn);
  if (playing) {
    const float before = time;
    time += dt;
    // The loop stops at the first burst still to come, so Bursts must be in ascending order of
    // Time. One listed after a later burst may be passed over without emitting.
    while (nextBurst < Bursts.size() && Bursts[nextBurst].Time <= time) {
      if (Bursts[nextBurst].Time >= before || before == 0) Emit(Bursts[nextBurst].Count);
      ++nextBurst;
    }
    // The fraction is carried over so that low rates are not lost to rounding: 10 per second with
    // 0.25 s frames is 2.5 each, emitted as 2, then 3.
    rateDebt += RateOverTime * dt;
    const int due = static_cast<int>(rateDebt);
    rateDebt -= static_cast<float>(due);
    Emit(due);
    if (time >= Duration) {
      if (Looping) {
        time = 0;
        nextBurst = 0;
      } else {
        playing = false;
      }
    }
  }
  for (auto& p : particles) {
    p.Age += dt;
    p.Velocity.Y -= Gravity * dt;
    // The exponential makes the slowdown independent of frame length; a Drag of 1 leaves about 37%
    // of the speed after one second.
    if (Drag > 0) p.Velocity = p.Velocity * std::exp(-Drag * dt);
    p.Position = p.Position + p.Velocity * dt;
    p.Angle += p.Spin * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

std::vector<Vec2> ParticleEffect::Positions() const {
  std::vector<Vec2> positions;
  positions.reserve(particles.size());
  for (const auto& p : particles) positions.push_back(p.Position);
  return positions;
}

void ParticleEffect::Draw(DrawContext& ctx) {
  if (particles.empty()) return;
  auto texture = Texture ? Texture : ctx.Skins.White();
  if (!texture) return;
  platform::Material material(platform::shaders::Sprite);
  material.SetTexture("_MainTex", texture);
  const Transform2D base = ctx.ScreenFromLocal;
  for (const auto& p : particles) {
    // Fade over the last third of the life.
    const float life = p.Age / p.Lifetime;
    // At 0.83 of its life a particle is at half opacity.
    const float fade = life < 0.66f ? 1 : std::max(0.0f, (1 - life) / 0.34f);
    DrawContext one = ctx;
    one.ScreenFromLocal =
        base.Then(Transform2D::Translate(p.Position.X, p.Position.Y)).Then(ui::Rotation(p.Angle));
    const float h = p.Size * 0.5f;
    constexpr float degrees = 3.14159265f / 180;
    // The width swings between 20% and 100%, and the factor 1.7 keeps it out of step with the
    // visible rotation.
    const float turn = Flip ? 0.2f + 0.8f * std::fabs(std::cos(p.Angle * 1.7f * degrees)) : 1;
    const float tall = Texture ? 1.0f : 0.6f;  // plain pieces are strips of paper
    one.DrawRect(material, {-h * turn, -h * tall, p.Size * turn, p.Size * tall},
                 {p.Tint.R, p.Tint.G, p.Tint.B, p.Tint.A * fade});
  }
}

}  // namespace tinfold::ui
