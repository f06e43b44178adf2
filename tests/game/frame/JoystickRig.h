// A HUD canvas with the joystick's base and knob on an engine made in the test, and
// pointer helpers in canvas units (the canvas matches the screen, so a canvas unit is
// a pixel with y turned up).
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Joystick.h"

// Drives a joystick through a small engine, one frame at a time. The members are initialised in
// the order they are declared, so the engine must come before the canvas and the canvas before the
// joystick. Down, MoveTo and Up change the shared pointer and then run a frame, so a check after
// them sees what the joystick made of it. Up and MoveTo build on the state an earlier Down left.
struct JoystickRig {
  eng::Engine engine;
  eng::GameObject* canvas = MakeCanvas();
  Quillfern::Utilities::Joystick* joystick = MakeJoystick();
  eng::PointerState pointer;
  float frameTime = 1.0f / 60.0f;

  eng::GameObject* MakeCanvas() {
    eng::GameObject* o = engine.activeScene().CreateObject("Hud");
    o->AddComponent<eng::Canvas>();
    return o;
  }
  eng::Image* Widget(const char* name, eng::Transform* parent) {
    eng::GameObject* o = engine.activeScene().CreateObject(name, parent);
    o->AddComponent<eng::RectTransform>();
    return o->AddComponent<eng::Image>();
  }
  Quillfern::Utilities::Joystick* MakeJoystick() {
    eng::GameObject* o = engine.activeScene().CreateObject("Joystick", &canvas->transform());
    o->AddComponent<eng::RectTransform>();
    auto* j = o->AddComponent<Quillfern::Utilities::Joystick>();
    j->joystickBound = Widget("Base", &o->transform());
    j->joystickPointer = Widget("Knob", &j->joystickBound->transform());
    return j;
  }
  eng::Vec2 Pixel(eng::Vec2 canvasPoint) const {
    // On a screen 1920 high, say, the canvas point (300, 700) is the pixel (300, 1220).
    return {canvasPoint.x, static_cast<float>(engine.screen().height) - canvasPoint.y};
  }
  void Frame() {
    eng::InputFrame input;
    input.pointer = pointer;
    engine.Frame(frameTime, input);
    // Press and release last a single frame, while held and position stay, so Frames(n) goes on
    // holding a drag.
    pointer.down = pointer.up = false;
  }
  void Down(eng::Vec2 at) {
    pointer = {true, false, true, Pixel(at)};
    Frame();
  }
  void MoveTo(eng::Vec2 at) {
    pointer.position = Pixel(at);
    Frame();
  }
  void Up() {
    pointer.up = true;
    pointer.held = false;
    Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool BaseShown() const { return joystick->joystickBound->gameObject().activeSelf(); }
  eng::Vec2 Knob() const { return joystick->joystickPointer->GetComponent<eng::RectTransform>()->anchoredPosition; }
};
