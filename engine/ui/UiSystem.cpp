/*
 * Runs the interface through each frame: input first, then drawing. ProcessInput hit-tests the
 * pointer, then starts, continues or ends a press, whose button, slider and element are held in
 * Refs between frames. Render flattens the live canvases, paints them into the draw list and
 * submits that to the renderer if there is one. Hit testing flattens the same sorted canvases, so
 * both work from one order.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/ui/UiPainter.h"

namespace eng {
namespace {

// Searches upwards from the element, so a press on a label inside a button counts for the button.
// Disabled or non-interactable ones give null.
Button* ButtonOf(GameObject* element) {
  Button* b = element ? element->GetComponentInParent<Button>() : nullptr;
  return b && b->enabled() && b->interactable ? b : nullptr;
}

Slider* SliderOf(GameObject* element) {
  Slider* s = element ? element->GetComponentInParent<Slider>() : nullptr;
  return s && s->enabled() && s->interactable ? s : nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, std::shared_ptr<const FontAtlas> font, std::shared_ptr<const IconAtlas> icons)
    : engine_(engine), font_(std::move(font)), icons_(std::move(icons)) {
  if (!font_) font_ = FontAtlas::BuiltIn();
  if (!font_) engine_.log().Error("The built-in font atlas is damaged; labels will not be drawn");
  // Canvases already live (a service installed late) join now; later ones join themselves.
  for (Scene* scene : {&engine_.persistentScene(), &engine_.activeScene()})
    for (Canvas* c : scene->FindObjectsOfType<Canvas>()) AddCanvas(c);
}

const IconAtlas& UiSystem::icons() const {
  if (!icons_) icons_ = std::make_shared<IconAtlas>();
  return *icons_;
}

// The duplicate check matters because the constructor may collect a canvas that also adds itself.
void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) { std::erase(canvases_, canvas); }

std::vector<Canvas*> UiSystem::canvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (RootCanvasOf(c->gameObject()) == c) out.push_back(c);  // nested canvases draw with their root
  // The stable sort keeps canvases with equal sortOrder in the order they became live.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

CanvasMetrics UiSystem::metrics() const {
  std::vector<Canvas*> list = canvases();
  if (!list.empty()) return list.front()->metrics();
  return ComputeCanvasMetrics(engine_.screen());
}

// Goes through pixels because each canvas converts the point to its own units.
GameObject* UiSystem::HitTest(Vec2 canvasPoint) const { return HitTestPixel(metrics().CanvasToPixel(canvasPoint)); }

GameObject* UiSystem::HitTestPixel(Vec2 pixel) const { return eng::HitTest(CollectElements(canvases()), pixel); }

void UiSystem::ProcessInput(const InputFrame& input) {
  // Press state is cleared one frame late: a release in frame N leaves the flags set for the game
  // to read during N, and they are dropped here in N + 1.
  if (pressEnded_) {
    pressBeganOnUi_ = false;
    pressBeganOnControl_ = false;
    pressElement_.reset();
    pressEnded_ = false;
  }
  const PointerState& p = input.pointer;
  pointer_ = {p.down, p.up, p.held, p.position, metrics().PixelToCanvas(p.position)};

  // Must come before BeginPress and EndPress, which both read underPointer_.
  underPointer_ = HitTestPixel(p.position);
  if (p.down) BeginPress();
  // Includes the release frame, so the slider ends at the position where the pointer was let go.
  if (Slider* s = pressSlider_.get(); s && (p.held || p.up)) DragSlider(*s, p.position);
  // Sliding off the button while holding removes the pressed look, and sliding back restores it.
  if (Button* b = pressButton_.get()) b->SetPressed(p.held && ButtonOf(underPointer_.get()) == b);
  if (p.up) EndPress();

  for (const std::string& name : input.pressedButtons) PressButton(name);
}

void UiSystem::BeginPress() {
  pressElement_ = underPointer_;
  pressBeganOnUi_ = underPointer_.get() != nullptr;
  pressEnded_ = false;
  pressButton_ = ButtonOf(underPointer_.get());
  pressSlider_ = SliderOf(underPointer_.get());
  // A greyed-out button still belongs to the interface: tapping it must not steer.
  GameObject* under = underPointer_.get();
  pressBeganOnControl_ = under && (under->GetComponentInParent<Button>() || under->GetComponentInParent<Slider>());
  if (Button* b = pressButton_.get()) b->PointerDown();
}

void UiSystem::DragSlider(Slider& slider, Vec2 pixel) {
  const Canvas* canvas = RootCanvasOf(slider.gameObject());
  slider.DragTo(canvas ? canvas->metrics().PixelToCanvas(pixel) : pointer_.position);
}

void UiSystem::EndPress() {
  Button* b = pressButton_.get();
  if (b) b->SetPressed(false);
  // The click may load a scene or remove the button: clear our state first.
  pressButton_.reset();
  pressSlider_.reset();
  pressEnded_ = true;
  // The release must land on the button the press began on. The count goes up before Click, and b
  // is not touched afterwards, since the click may destroy it.
  if (b && ButtonOf(underPointer_.get()) == b && b->interactable) {
    ++clicks_;
    b->Click();
  }
}

bool UiSystem::PressButton(std::string_view name) {
  // The active scene is searched first, so its button wins when both scenes have one of that name.
  // Returning right after the click avoids walking on through scenes the click may have changed.
  for (Scene* scene : {&engine_.activeScene(), &engine_.persistentScene()})
    for (Button* b : scene->FindObjectsOfType<Button>())
      if (b->name() == name && b->interactable && b->gameObject().activeInHierarchy()) {
        ++clicks_;
        b->Click();
        return true;
      }
  engine_.log().Warning("No active button named \"" + std::string(name) + "\" to press");
  return false;
}

void UiSystem::AttachRenderer() {
  if (Renderer* r = engine_.Get<Renderer>()) overlay_.Attach(*r, font_.get(), icons());
}

void UiSystem::Render() {
  // The list is rebuilt each frame even without a renderer, so drawList() stays current.
  drawList_.Clear();
  UiPainter painter{font_.get(), &icons(), &engine_.log(), &reportedSprites_, textScale_};
  painter.Paint(CollectElements(canvases()), drawList_);
  if (Renderer* r = engine_.Get<Renderer>()) {
    // Repeated here so that a renderer installed or replaced later still gets the atlases; Attach
    // does its work again only for a different renderer.
    overlay_.Attach(*r, font_.get(), icons());
    overlay_.Submit(drawList_, *r);
  }
}

// Drops the references whichever scene was unloaded. A press still held then ends without a click,
// while the flags for where it began last until its release.
void UiSystem::SceneUnloaded(Scene&) {
  pressButton_.reset();
  pressSlider_.reset();
  pressElement_.reset();
  underPointer_.reset();
}

}  // namespace eng
