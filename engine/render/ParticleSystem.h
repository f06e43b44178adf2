// Particle effects: camera-facing soft sprites, emitted in bursts and continuously,
// moving ballistically, coloured and sized over their life.
//
//   {"type": "ParticleSystem", "looping": false, "duration": 0.5, "emissionRate": 0,
//    "bursts": [{"time": 0, "count": 30}], "startSpeed": [2, 5], "gravity": 1,
//    "colorOverLifetime": {"colors": [[0, "#ffffff"], [1, "#ffcc00"]], "alphas": [[0, 1], [1, 0]]},
//    "sizeOverLifetime": [[0, 1], [1, 0]]}
//
// Play() restarts the effect (and those of child objects); Stop() ends emission and
// lets the living particles finish; isPlaying() stays true until they have. A looping
// effect repeats its bursts every `duration` seconds. Simulation runs on game time in
// Update, in world space (particles stay where they were born when the object moves)
// unless worldSpace is false.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Engine.h"
#include "engine/core/Gradient.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace eng {

class Renderer;

enum class EmitShape : uint8_t { Point, Sphere, Hemisphere, Cone, Circle };
TIDY_ENUM_NAMES(EmitShape, "Point", "Sphere", "Hemisphere", "Cone", "Circle")

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
  static void Fields(FieldList<ParticleBurst>& f) {
    f("time", &ParticleBurst::time)("count", &ParticleBurst::count, Range(0, 10000));
  }
};

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color = Color::White();
};

class ParticleSystem : public Component {
 public:
  float duration = 1;
  bool looping = true;
  bool playOnAwake = true;
  Vec2 startLifetime{1, 1};  // ranges: [min, max]
  Vec2 startSpeed{2, 2};
  Vec2 startSize{0.2f, 0.2f};
  Color startColor = Color::White();
  float gravity = 0;  // times 9.81 down
  float drag = 0;     // fraction of speed lost per second
  float emissionRate = 10;
  std::vector<ParticleBurst> bursts;
  int maxParticles = 200;
  EmitShape shape = EmitShape::Cone;
  float radius = 0.2f;
  float angle = 25;            // cone half-angle, degrees
  Gradient colorOverLifetime;  // multiplies startColor; empty for none
  Curve sizeOverLifetime;      // multiplies startSize; empty for none
  std::string sprite = "softCircle";
  bool worldSpace = true;

  static void Fields(FieldList<ParticleSystem>& f) {
    f("duration", &ParticleSystem::duration)("looping", &ParticleSystem::looping)(
        "playOnAwake", &ParticleSystem::playOnAwake)("startLifetime", &ParticleSystem::startLifetime)(
        "startSpeed", &ParticleSystem::startSpeed)("startSize", &ParticleSystem::startSize)(
        "startColor", &ParticleSystem::startColor)("gravity", &ParticleSystem::gravity)("drag", &ParticleSystem::drag);
    // Particles a second and at once: a frame emits them one by one.
    f("emissionRate", &ParticleSystem::emissionRate, Range(0, 10000))("bursts", &ParticleSystem::bursts);
    f("maxParticles", &ParticleSystem::maxParticles, Range(0, 100000))("shape", &ParticleSystem::shape)(
        "radius", &ParticleSystem::radius)("angle", &ParticleSystem::angle)(
        "colorOverLifetime", &ParticleSystem::colorOverLifetime)("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)(
        "sprite", &ParticleSystem::sprite)("worldSpace", &ParticleSystem::worldSpace);
  }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear();          // removes living particles
  void Emit(int count);  // right now, playing or not
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation by dt seconds (Update does it with the frame time).
  void Simulate(float dt);
  // A particle's colour and size at its age.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class Renderer;
  void EmitOne();
  void EmitBursts(float from, float to);
  Vec3 EmitDirection(Vec3& offset);
  int renderSlot_ = -1;
  Renderer* renderer_ = nullptr;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  Random random_;
};

}  // namespace eng
