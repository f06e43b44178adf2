// The screen interface as an engine service (engine.Get<UiSystem>()).
//
// Input (frame step 2, before any component updates): takes the frame's primary
// pointer, finds the top-most raycast target under it, remembers the element a press
// began on, presses and clicks buttons (a click needs the release over the button the
// press began on), drags sliders, and presses buttons named in
// InputFrame::pressedButtons (scripts, bots). The game reads the pointer from here.
//
// Rendering (frame step 7): lays the interface out and paints it into drawList(), then
// hands it to the Renderer's overlay when there is a Renderer. The renderer also gets
// the font atlas for its world labels.
//
// Coordinates: pointer().pixel is in screen pixels, y DOWN from the top-left (as the
// platform reports it); pointer().position is in canvas units, y UP from the bottom-left
// (the same space as RectTransform::pivotOnCanvas), so the joystick's "up" is +y.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiTree.h"

namespace eng {

struct UiPointer {
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool held = false;
  Vec2 pixel{0};     // screen pixels, y down
  Vec2 position{0};  // canvas units, y up
};

class UiSystem : public EngineSystem {
 public:
  // Without a font the built-in atlas is used; without icons they are drawn on first use.
  explicit UiSystem(Engine& engine, std::shared_ptr<const FontAtlas> font = nullptr,
                    std::shared_ptr<const IconAtlas> icons = nullptr);

  void ProcessInput(const InputFrame& input) override;
  void Render() override;
  void SceneUnloaded(Scene& scene) override;

  const UiPointer& pointer() const { return pointer_; }
  // True from the frame a press begins on an interface element through the frame it
  // ends, so the play field can ignore that press and its release.
  bool PressBeganOnUi() const { return pressBeganOnUi_; }
  // The same, but only for presses that began on a button or a slider: a drag that starts
  // on a panel's background is the player's thumb, not a tap on the interface.
  bool PressBeganOnControl() const { return pressBeganOnControl_; }
  GameObject* PressedElement() const { return pressElement_.get(); }
  GameObject* ElementUnderPointer() const { return underPointer_.get(); }

  // The top-most raycast target at a point in the first canvas's units (or at a screen
  // pixel), as laid out right now.
  GameObject* HitTest(Vec2 canvasPoint) const;
  GameObject* HitTestPixel(Vec2 pixel) const;
  // Clicks the active, interactable button with this object name; false (and a warning
  // in the log) when there is none.
  bool PressButton(std::string_view name);
  // Buttons clicked so far, by the pointer or by name (a tap sound follows it).
  int64_t clickCount() const { return clicks_; }

  // Live canvases join and leave (Canvas::OnEnable / OnDisable).
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Root canvases in drawing order.
  std::vector<Canvas*> canvases() const;

  // Canvas units of the first canvas (or of the default layout when there is none).
  CanvasMetrics metrics() const;

  const UiDrawList& drawList() const { return drawList_; }
  const FontAtlas* font() const { return font_.get(); }
  const IconAtlas& icons() const;
  // Every label is drawn this much larger (the player's larger text; 1 as made).
  void SetTextScale(float scale) { textScale_ = scale; }
  float textScale() const { return textScale_; }
  // Lends the atlases to the engine's renderer now rather than at the first frame.
  void AttachRenderer();

 private:
  void BeginPress();
  void DragSlider(Slider& slider, Vec2 pixel);
  void EndPress();

  Engine& engine_;
  std::shared_ptr<const FontAtlas> font_;
  mutable std::shared_ptr<const IconAtlas> icons_;
  UiDrawList drawList_;
  UiOverlay overlay_;
  std::unordered_set<std::string> reportedSprites_;
  float textScale_ = 1;

  std::vector<Canvas*> canvases_;  // in the order they became live
  UiPointer pointer_;
  bool pressBeganOnUi_ = false;
  bool pressBeganOnControl_ = false;
  bool pressEnded_ = false;
  Ref<GameObject> pressElement_;
  Ref<GameObject> underPointer_;
  Ref<Button> pressButton_;
  Ref<Slider> pressSlider_;
  int64_t clicks_ = 0;
};

}  // namespace eng
