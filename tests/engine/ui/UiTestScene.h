// A bare engine with the interface installed, and helpers to build small layouts.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace eng;

// Gives the interface tests an engine with a UiSystem, a 1080 by 1920 screen and an empty canvas,
// and turns short placements into real elements. Tests build a tree under the canvas, then either
// read rectangles directly or drive whole frames with a pointer given in canvas units.
struct Placement {
  // Equal anchors pin the element to a point of its parent; anchors apart make it stretch with the
  // parent.
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 position{0};
  // The full size along an axis whose anchors are equal, otherwise an amount added to the
  // stretched length.
  Vec2 size{100, 100};
  Vec2 pivot{0.5f};
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // Registered before the canvas and any element are created from these component types.
    RegisterUiComponents(engine.registry());
    // Icons take a while to draw in a debug build; the tests share one set.
    static auto icons = std::make_shared<const IconAtlas>();
    ui = &engine.Provide(std::make_shared<UiSystem>(engine, nullptr, icons));
    SetScreen(1080, 1920);
    canvas = engine.activeScene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }

  // Overwrites all four insets, in pixels, so a call that leaves them out also clears those set
  // earlier.
  void SetScreen(int w, int h, float top = 0, float bottom = 0, float left = 0, float right = 0) {
    Screen& s = engine.screen();
    s.width = w;
    s.height = h;
    s.safeTop = top;
    s.safeBottom = bottom;
    s.safeLeft = left;
    s.safeRight = right;
  }

  // The scene owns the object; the returned pointer is only borrowed.
  GameObject* Element(GameObject* parent, const std::string& name, Placement p = {}) {
    GameObject* o = engine.activeScene().CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    rt->pivot = p.pivot;
    return o;
  }

  Image* ImageElement(GameObject* parent, const std::string& name, Placement p = {}) {
    return Element(parent, name, p)->AddComponent<Image>();
  }

  // Pixel position of a canvas point on the current screen.
  Vec2 Pixel(Vec2 canvasPoint) const { return ui->metrics().CanvasToPixel(canvasPoint); }

  void Frame(bool down, bool up, bool held, Vec2 canvasPoint, std::vector<std::string> names = {}) {
    InputFrame in;
    // The point is converted with the metrics of the current screen, so tests keep their
    // coordinates whatever its shape.
    in.pointer = {down, up, held, Pixel(canvasPoint)};
    in.pressedButtons = std::move(names);
    engine.Frame(1.0f / 60, in);
  }
  // Each helper runs one frame. A click is Press followed by Release: the first sets down and
  // held, the second only up.
  void Press(Vec2 p) { Frame(true, false, true, p); }
  void Hold(Vec2 p) { Frame(false, false, true, p); }
  void Release(Vec2 p) { Frame(false, true, false, p); }
  void Idle(Vec2 p = {0, 0}) { Frame(false, false, false, p); }

  // Declared first, so it is constructed before and destroyed after the plain pointers into it
  // below.
  Engine engine;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};

}  // namespace uitest
