// A small world for the physics tests: an engine with physics installed, a fresh
// scene, and makers for ground, walls, triggers and bodies.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace eng;

// Writes every trigger call it hears as "enter:Other" / "exit:Other".
struct TriggerLog : Component {
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(Collider& other) override { Note("enter:" + other.name()); }
  void OnTriggerExit(Collider& other) override { Note("exit:" + other.name()); }
  void Note(const std::string& s) {
    if (out) out->push_back(name() + " " + s);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    InstallPhysics(engine);
    world = engine.Get<PhysicsWorld>();
    scene = &engine.NewScene();
  }

  // A static box whose top face is at y = top.
  GameObject* Ground(float top = 0, Vec3 size = Vec3(40, 1, 40), Vec3 at = Vec3(0)) {
    return StaticBox("Ground", Vec3(at.x, top - size.y / 2, at.z), size, "Ground");
  }
  GameObject* StaticBox(const std::string& name, Vec3 center, Vec3 size, const std::string& tag = "Untagged",
                        bool trigger = false) {
    GameObject* o = scene->CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(center);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  GameObject* TriggerSphere(const std::string& name, Vec3 center, float radius, const std::string& tag = "Untagged") {
    GameObject* o = scene->CreateObject(name);
    o->SetTag(tag);
    o->transform().SetPosition(center);
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = true;
    return o;
  }
  // A dynamic body with a box collider.
  Rigidbody* BoxBody(const std::string& name, Vec3 center, Vec3 size = Vec3(1)) {
    GameObject* o = scene->CreateObject(name);
    o->transform().SetPosition(center);
    auto* body = o->AddComponent<Rigidbody>();
    o->AddComponent<BoxCollider>()->size = size;
    return body;
  }
  // The character: an upright capsule 2 high with its feet at the object's origin.
  Rigidbody* Character(Vec3 feet) {
    GameObject* o = scene->CreateObject("Player");
    o->SetTag("Player");
    o->transform().SetPosition(feet);
    auto* body = o->AddComponent<Rigidbody>();
    body->freezeRotation = true;
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = Vec3(0, 1, 0);
    capsule->radius = 0.5f;
    capsule->height = 2;
    return body;
  }
  TriggerLog* Listen(GameObject* o) {
    auto* l = o->AddComponent<TriggerLog>();
    l->out = &calls;
    return l;
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.Frame(0.02f);
  }
  // Steps while setting the velocity before each one, as movement code does.
  void Drive(Rigidbody* body, Vec3 velocity, int steps) {
    for (int i = 0; i < steps; ++i) {
      body->SetVelocity(velocity);
      Step();
    }
  }
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> c;
    c.swap(calls);
    return c;
  }

  std::vector<std::string> calls;  // outlives the engine's last calls
  Engine engine;
  PhysicsWorld* world = nullptr;
  Scene* scene = nullptr;
};

}  // namespace physics_test
