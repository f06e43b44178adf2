// The primary pointer: hit testing, where a press began, button clicks, named presses
// and slider drags.
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

struct Counter : Component {
  int clicks = 0;
  int downs = 0;
  void Count() { ++clicks; }
  void Down() { ++downs; }
  // The names under which MakeButton binds both operations; a click and a press are counted apart.
  static void Methods(MethodList<Counter>& m) { m("Count", &Counter::Count)("Down", &Counter::Down); }
};

class Input : public UiTest {
 protected:
  Input() { engine.registry().Register<Counter>("Counter"); }

  // A button bound to a Counter on its own object.
  Button* MakeButton(GameObject* parent, const std::string& name, Placement p) {
    // Both binding lists are filled before EndBuilding wakes the button, so the check on waking
    // sees them complete.
    engine.activeScene().BeginBuilding();
    GameObject* o = Element(parent, name, p);
    o->AddComponent<Image>();
    auto* counter = o->AddComponent<Counter>();
    auto* b = o->AddComponent<Button>();
    b->onClick.push_back({o, "Counter", "Count"});
    b->onPointerDown.push_back({o, "Counter", "Down"});
    (void)counter;
    engine.activeScene().EndBuilding();
    return b;
  }
  // Only for buttons from MakeButton, which have a Counter on the same object.
  int Clicks(Button* b) { return b->GetComponent<Counter>()->clicks; }
};

TEST_F(Input, HitTestFindsTheTopmostVisibleTarget) {
  // A placement gives the two anchors, the offset from them and the size. On the 1080 x 1920
  // canvas the centre is (540, 960), so the panel covers x 240 to 840, the child 440 to 640 and
  // the later image 690 to 890.
  Image* panel = ImageElement(canvas, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}});
  Image* child = ImageElement(&panel->gameObject(), "Child", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  Image* later = ImageElement(canvas, "Later", {{0.5f, 0.5f}, {0.5f, 0.5f}, {250, 0}, {200, 200}});
  auto* label = Element(&child->gameObject(), "Label")->AddComponent<Text>();
  // The overlap point, x 790, lies in both the panel and the later image. The edge point, x 290,
  // lies in the panel but left of the child.
  const Vec2 centre{540, 960}, overlap{540 + 250, 960}, edge{540 - 250, 960}, outside{100, 100};

  EXPECT_EQ(ui->HitTest(centre), &child->gameObject()) << "a child draws over its parent; labels let presses through";
  EXPECT_EQ(ui->HitTest(overlap), &later->gameObject()) << "a later sibling draws over the panel";
  EXPECT_EQ(ui->HitTest(edge), &panel->gameObject());
  EXPECT_EQ(ui->HitTest(outside), nullptr);

  label->raycastTarget = true;
  EXPECT_EQ(ui->HitTest(centre), &label->gameObject());
  // Switched off again so the label doesn't hide the effect of the child's own flag in the next
  // lines.
  label->raycastTarget = false;
  child->raycastTarget = false;
  EXPECT_EQ(ui->HitTest(centre), &panel->gameObject()) << "not a raycast target";
  child->raycastTarget = true;
  child->SetEnabled(false);
  EXPECT_EQ(ui->HitTest(centre), &panel->gameObject()) << "a disabled image";
  child->SetEnabled(true);
  panel->gameObject().SetActive(false);
  EXPECT_EQ(ui->HitTest(centre), nullptr) << "a hidden panel hides its children";
  // The later image is a sibling of the panel, not a child, so hiding the panel leaves it in
  // place.
  EXPECT_EQ(ui->HitTest(overlap), &later->gameObject());
  panel->gameObject().SetActive(true);
  // The panel is active again here, so only the zero scale can keep it and its child from being
  // hit.
  panel->transform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(ui->HitTest(centre), nullptr) << "scaled to nothing";
}

TEST_F(Input, CanvasesStackBySortOrder) {
  GameObject* popup = engine.activeScene().CreateObject("Popup");
  popup->AddComponent<Canvas>()->sortOrder = 1;
  Image* over = ImageElement(popup, "Over", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  // Set after both canvases exist and above the popup's 1, so the order has to follow the current
  // values, not the order of creation.
  canvas->GetComponent<Canvas>()->sortOrder = 2;
  Image* under = ImageElement(canvas, "Under", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
  EXPECT_EQ(ui->HitTest({540, 960}), &under->gameObject());
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(ui->HitTest({540, 960}), &over->gameObject()) << "a switched-off canvas is gone";
}

// Builds its own engine instead of using the fixture, because the canvas has to exist before
// InstallUi runs. The list must pick it up then and drop it once its object is switched off.
TEST(UiSystemInstall, CanvasesLiveBeforeTheServiceAreFound) {
  Engine engine;
  RegisterUiComponents(engine.registry());
  GameObject* canvas = engine.activeScene().CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  InstallUi(engine);
  ASSERT_EQ(engine.Get<UiSystem>()->canvases().size(), 1u);
  canvas->SetActive(false);
  EXPECT_TRUE(engine.Get<UiSystem>()->canvases().empty());
}

TEST_F(Input, EachCanvasReadsThePointerInItsOwnUnits) {
  GameObject* small = engine.activeScene().CreateObject("Small");
  small->AddComponent<Canvas>()->referenceResolution = {540, 960};  // twice the scale
  Image* corner = ImageElement(small, "Corner", {{0, 0}, {0, 0}, {50, 50}, {100, 100}});
  // At scale 2 the image's 0 to 100 units cover 200 pixels. Pixel 190 is unit 95, inside; pixel
  // 210 is unit 105, outside. Pixel y counts down from the top, so 1920 - 190 is 190 pixels above
  // the bottom edge.
  EXPECT_EQ(ui->HitTestPixel({190, 1920 - 190}), &corner->gameObject());
  EXPECT_EQ(ui->HitTestPixel({210, 1920 - 190}), nullptr);
}

TEST_F(Input, ReleaseOverTheSameButtonClicks) {
  Button* b = MakeButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  Press({540, 960});
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(b->GetComponent<Counter>()->downs, 1);
  EXPECT_EQ(Clicks(b), 0) << "a click waits for the release";
  // The button covers x 390 to 690 and y 900 to 1020, so this small move stays on it and must not
  // cancel the click.
  Hold({560, 970});
  Release({560, 970});
  EXPECT_EQ(Clicks(b), 1);
  EXPECT_FALSE(b->pressed());

  Frame(true, true, false, {540, 960});  // pressed and released within one frame
  EXPECT_EQ(Clicks(b), 2);
}

TEST_F(Input, PressThatBeganOnAButtonAndEndsElsewhereDoesNotClick) {
  Button* b = MakeButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  Press({540, 960});
  // The element is fixed when the press begins. PressBeganOnUi and PressedElement keep reporting
  // it, while pressed() and ElementUnderPointer follow the pointer's current place.
  EXPECT_TRUE(ui->PressBeganOnUi());
  EXPECT_EQ(ui->PressedElement(), &b->gameObject());
  Hold({540, 300});
  EXPECT_FALSE(b->pressed()) << "the pressed look leaves with the finger";
  EXPECT_TRUE(ui->PressBeganOnUi()) << "the press still belongs to the interface";
  EXPECT_EQ(ui->ElementUnderPointer(), nullptr);
  Hold({540, 960});
  EXPECT_TRUE(b->pressed()) << "and comes back with it";
  // Where the pointer is at the release decides: coming back to the button in between does not
  // count.
  Release({540, 300});
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_TRUE(ui->PressBeganOnUi()) << "the release frame still belongs to the press";
  // The press is forgotten only in the frame after the release, so code that runs in the release
  // frame can still ask where it began.
  Idle();
  EXPECT_FALSE(ui->PressBeganOnUi());
  EXPECT_EQ(ui->PressedElement(), nullptr);
}

TEST_F(Input, PressOnThePlayFieldAndPointerState) {
  MakeButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  Press({200, 1500});
  EXPECT_FALSE(ui->PressBeganOnUi());
  EXPECT_TRUE(ui->pointer().down);
  EXPECT_TRUE(ui->pointer().held);
  // The canvas has one unit per screen pixel here, so x is the same in both and y only changes
  // direction: 1500 up is 420 down.
  EXPECT_NEAR(ui->pointer().position.x, 200, 1e-3f);
  EXPECT_NEAR(ui->pointer().position.y, 1500, 1e-3f) << "canvas y is up";
  EXPECT_NEAR(ui->pointer().pixel.y, 1920 - 1500, 1e-3f) << "pixel y is down";
  Hold({540, 960});  // dragging onto a button doesn't make it an interface press
  EXPECT_FALSE(ui->PressBeganOnUi());
  // down holds only for the frame in which the press began; held lasts until the release.
  EXPECT_FALSE(ui->pointer().down);
  Release({540, 960});
  EXPECT_TRUE(ui->pointer().up);
  EXPECT_FALSE(ui->pointer().held);
}

// Only buttons and sliders keep the thumb from the play field: a drag that starts on a
// panel's background steers.
TEST_F(Input, PressOnAPanelBackgroundIsNotAControlPress) {
  // Anchored to the middle of the bottom edge and 270 up, so it covers the full width and y 0 to
  // 540. The button sits at its centre, (540, 270).
  Image* panel = ImageElement(canvas, "Panel", {{0.5f, 0}, {0.5f, 0}, {0, 270}, {1080, 540}});
  Button* b = MakeButton(&panel->gameObject(), "Buy", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  Press({100, 100});  // the panel, away from its button
  EXPECT_TRUE(ui->PressBeganOnUi());
  EXPECT_FALSE(ui->PressBeganOnControl());
  Release({100, 100});
  // An idle frame between the presses ends the first one, so the next check cannot read its
  // leftover state.
  Idle();
  Press({540, 270});  // the button in the panel's middle
  EXPECT_TRUE(ui->PressBeganOnControl());
  Release({540, 270});
  EXPECT_EQ(Clicks(b), 1);
  Idle();
  b->interactable = false;
  Press({540, 270});
  EXPECT_TRUE(ui->PressBeganOnControl()) << "a greyed-out button is still no place to steer from";
  Release({540, 270});
  Idle();
  EXPECT_FALSE(ui->PressBeganOnControl());
}

TEST_F(Input, DisabledAndHiddenButtons) {
  Button* b = MakeButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  // A button that isn't interactable still takes the press and only withholds the click. A hidden
  // one, further down, takes nothing, and the press goes through to the play field.
  b->interactable = false;
  Press({540, 960});
  Release({540, 960});
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_TRUE(ui->PressBeganOnUi()) << "it still shields the play field";
  b->interactable = true;
  b->gameObject().SetActive(false);
  Press({540, 960});
  Release({540, 960});
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_FALSE(ui->PressBeganOnUi());
}

TEST_F(Input, ButtonsPressedByName) {
  Button* home = MakeButton(canvas, "Home", {{0, 0}, {0, 0}, {100, 100}, {100, 100}});
  Button* hidden = MakeButton(canvas, "Hidden", {{0, 0}, {0, 0}, {300, 100}, {100, 100}});
  hidden->gameObject().SetActive(false);
  // The pointer does nothing in this frame; the names alone cause the presses. A name that matches
  // no button and one whose button is hidden each give a warning instead of a click.
  Frame(false, false, false, {0, 0}, {"Home", "Hidden", "Nowhere"});
  EXPECT_EQ(Clicks(home), 1);
  EXPECT_EQ(Clicks(hidden), 0);
  EXPECT_TRUE(engine.log().Contains("\"Nowhere\"", LogLevel::Warning));
  EXPECT_TRUE(engine.log().Contains("\"Hidden\"", LogLevel::Warning));
}

TEST_F(Input, ClickListenersInCodeRunAfterTheBindings) {
  Button* b = MakeButton(canvas, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  std::vector<int> order;
  // The listener records the binding's count at the moment it runs: 1 means the binding came
  // first, 0 would mean the listener did.
  b->AddListener([&] { order.push_back(Clicks(b)); });
  b->Click();
  EXPECT_EQ(order, std::vector<int>{1});
}

TEST_F(Input, SliderFollowsADrag) {
  // 800 wide around x 540, so the track runs from x 140 to 940.
  GameObject* track = Element(canvas, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 60}});
  track->AddComponent<Image>();
  // Anchored to the track's left edge with its pivot on that edge, so a change of width moves only
  // the right end.
  GameObject* fill = Element(track, "Fill", {{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}});
  auto* slider = track->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->interactable = true;
  // This is x 340, 200 units into the track: 200 / 800 = 0.25. The value is set on the press,
  // before any drag.
  Press({540 - 400 + 200, 960});
  EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
  Hold({2000, 960});
  EXPECT_NEAR(slider->value, 1, 1e-4f) << "clamped";
  // The release position counts too: x 540 is 400 of 800 units, so the value is 0.5 and the fill
  // half the track, 400 wide.
  Release({540, 960});
  EXPECT_NEAR(slider->value, 0.5f, 1e-4f);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->size().x, 400, 1e-3f);
  // Values set from code are clamped as well, here at the lower end.
  slider->SetValue(-3);
  EXPECT_EQ(slider->value, 0);
}

}  // namespace
}  // namespace uitest
