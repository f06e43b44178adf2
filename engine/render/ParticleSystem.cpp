/*
 * Simulates particles on the CPU: each update ages and moves the living, removes the expired, then
 * emits new ones from a steady rate and timed bursts. Play and Stop only switch emission, so
 * living particles run out their lifetimes, while Clear drops them at once. All spawning goes
 * through EmitOne, which enforces the particle limit. Colour and size over lifetime are worked out
 * on request from a particle's age and aren't stored.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace eng {

void ParticleSystem::Awake() {
  // Its own generator, so effects never shift the game's random draws.
  uint64_t seed = std::hash<std::string>{}(name());
  // Without a renderer the seed depends on the name alone, so systems of the same name repeat each
  // other's draws.
  if (auto* r = engine().Get<Renderer>()) seed ^= r->NextSeed();
  random_.Seed(seed);
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { renderer_ = JoinRenderer(*this, renderSlot_); }
void ParticleSystem::OnDisable() { LeaveRenderer(*this, renderer_, renderSlot_); }

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) p->Play(false);
    return;
  }
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  // The interval leaves out its start, so it begins at -1 to take in time 0.
  EmitBursts(-1, 0);  // bursts at time 0 come out at once
}

void ParticleSystem::Stop(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false);
    return;
  }
  emitting_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Update() { Simulate(time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  const Vec3 g(0, -9.81f * gravity, 0);
  // Clamped at zero, as a large drag or a long step would otherwise turn the velocity round. Drag
  // 2 over 0.1 s keeps 0.8 of it.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Expired particles go before any are emitted, which makes room under the limit.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;

  float from = cycleTime_, to = cycleTime_ + dt;
  const float len = std::max(duration, 1e-3f);
  // Fractions carry over between frames: 10 per second over 0.25 s adds 2.5, so two come out and
  // 0.5 waits.
  emitDebt_ += emissionRate * dt;
  while (emitDebt_ >= 1) {
    EmitOne();
    emitDebt_ -= 1;
  }
  if (to < len) {
    EmitBursts(from, to);
    cycleTime_ = to;
    return;
  }
  // The step reaches the end of the cycle. With length 1, time 0.9 and a step of 0.3, bursts in
  // (0.9, 1] fire here; a looping system then goes on at 0.2 and fires those from 0 to 0.2.
  EmitBursts(from, len);
  if (!looping) {
    emitting_ = false;
    cycleTime_ = len;
    return;
  }
  cycleTime_ = std::fmod(to, len);
  EmitBursts(-1, cycleTime_);  // the next cycle's bursts up to now
}

// Bursts whose time lies in (from, to].
void ParticleSystem::EmitBursts(float from, float to) {
  for (auto& b : bursts)
    if (b.time > from && b.time <= to) Emit(b.count);
}

Vec3 ParticleSystem::EmitDirection(Vec3& offset) {
  // Points in a cube are redrawn until one falls inside the unit ball, which makes all directions
  // equally likely. Points near the centre are refused too, as dividing by their length would be
  // unstable.
  auto unit = [&] {
    for (;;) {
      Vec3 v(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f));
      float l = glm::dot(v, v);
      if (l > 1e-4f && l <= 1) return v / std::sqrt(l);
    }
  };
  switch (shape) {
    case EmitShape::Point:
      offset = Vec3(0);
      return unit();
    case EmitShape::Sphere: {
      Vec3 d = unit();
      // The distance is drawn evenly along the radius, so particles start more densely near the
      // centre.
      offset = d * radius * random_.Value();
      return d;
    }
    case EmitShape::Hemisphere: {
      Vec3 d = unit();
      d.y = std::fabs(d.y);
      offset = d * radius * random_.Value();
      return d;
    }
    case EmitShape::Circle: {
      float a = random_.Range(0.0f, 6.2831853f);
      Vec3 d(std::cos(a), 0, std::sin(a));
      // The square root spreads points evenly over the disc: a draw of 0.25 gives half the radius,
      // which encloses a quarter of the area.
      offset = d * radius * std::sqrt(random_.Value());
      return d;
    }
    case EmitShape::Cone:
    default: {
      // Up the object's y axis, spread by the cone's half-angle, from a disc of radius.
      float a = random_.Range(0.0f, 6.2831853f), r = std::sqrt(random_.Value());
      offset = Vec3(std::cos(a), 0, std::sin(a)) * radius * r;
      // Kept below 90 degrees, where the tangent has no bound.
      float spread = std::tan(glm::radians(std::clamp(angle, 0.0f, 89.0f)));
      // The same r sets start and tilt, so the centre goes straight up and the rim leaves at the
      // full angle: at 45 degrees, one unit outwards per unit up.
      return Normalized(Vec3(std::cos(a) * spread * r, 1, std::sin(a) * spread * r));
    }
  }
}

void ParticleSystem::EmitOne() {
  // At the limit the particle is dropped, not postponed, and a negative limit counts as zero.
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  Vec3 offset;
  Vec3 dir = EmitDirection(offset);
  Particle p;
  // The minimum keeps the division by lifetime in ColorOf and SizeOf away from zero.
  p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
  p.size = random_.Range(startSize.x, startSize.y);
  p.color = startColor;
  float speed = random_.Range(startSpeed.x, startSpeed.y);
  // World-space particles take the transform once, at birth, and don't follow the object later;
  // the others stay in its local space.
  if (worldSpace) {
    const Transform& t = transform();
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  // With no keys at all the start colour is used as it is; otherwise the gradient multiplies it,
  // alpha included.
  if (colorOverLifetime.ColorKeys().empty() && colorOverLifetime.AlphaKeys().empty()) return p.color;
  Color k = colorOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
  return {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
}

float ParticleSystem::SizeOf(const Particle& p) const {
  if (sizeOverLifetime.Empty()) return p.size;
  // The curve scales the random start size, so particles keep their differences as they age.
  return p.size * sizeOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

}  // namespace eng
