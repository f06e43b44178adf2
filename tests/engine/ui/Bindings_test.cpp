// Button bindings: operations by component and name, checked when the scene wakes.
#include "engine/scene/SceneLoader.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

struct Hud : Component {
  int homes = 0;
  void OnClickHome() { ++homes; }
  // Bindings name an operation by this text, so it has to match the one in the tests' bindings.
  static void Methods(MethodList<Hud>& m) { m("OnClickHome", &Hud::OnClickHome); }
};

class Bindings : public UiTest {
 protected:
  Bindings() {
    // Registered under "Hud", the component name that the bindings and scene texts below refer to.
    engine.registry().Register<Hud>("Hud");
    hudObject = engine.activeScene().CreateObject("HUD");
    hud = hudObject->AddComponent<Hud>();
  }

  // Builds Canvas/Panel/name with an Image and a Button. Passing active = false hides the panel,
  // not the button itself, so the button stays asleep because of its parent.
  Button* BuildButton(const std::string& name, std::vector<UiBinding> onClick, bool active = true) {
    Scene& scene = engine.activeScene();
    // Waking is held back until EndBuilding. Bindings are checked when the button wakes, so
    // without this bracket the check would run at AddComponent, before onClick is filled.
    scene.BeginBuilding();
    GameObject* panel = Element(canvas, "Panel");
    panel->SetActive(active);
    GameObject* o = Element(panel, name);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->onClick = std::move(onClick);
    scene.EndBuilding();
    return b;
  }

  GameObject* hudObject = nullptr;
  Hud* hud = nullptr;
};

TEST_F(Bindings, AGoodBindingCallsTheOperation) {
  Button* b = BuildButton("Home", {{hudObject, "Hud", "OnClickHome"}});
  // The check has already run inside BuildButton, so a wrong binding would have been logged before
  // any click.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
  b->Click();
  EXPECT_EQ(hud->homes, 1);
  EXPECT_TRUE(ValidateButtons(engine.activeScene()).empty());
}

TEST_F(Bindings, AMissingOperationIsALoadErrorNamingButtonAndOperation) {
  // The broken binding comes first, so the click below also shows that it doesn't stop the ones
  // after it. One error is expected for two bindings.
  Button* b = BuildButton("Pay", {{hudObject, "Hud", "OnClickPayGat"}, {hudObject, "Hud", "OnClickHome"}});
  ASSERT_EQ(engine.log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(engine.log().Contains("Button \"Canvas/Panel/Pay\"", LogLevel::Error));
  EXPECT_TRUE(engine.log().Contains("Hud.OnClickPayGat, which does not exist", LogLevel::Error));
  b->Click();
  EXPECT_EQ(hud->homes, 1) << "the good binding still runs";
}

TEST_F(Bindings, EveryKindOfBrokenBindingIsReported) {
  GameObject* bare = engine.activeScene().CreateObject("Bare");
  // Each binding fails at a different step: the component is there but lacks the operation, the
  // object lacks the component, and the object is null.
  BuildButton("Hidden", {{hudObject, "Hud", "Nope"}, {bare, "Hud", "OnClickHome"}, {nullptr, "Hud", "OnClickHome"}},
              /*active=*/false);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0) << "a button in a hidden panel has not woken yet";
  // ValidateButtons also looks at buttons that have not woken, and lists the errors in the order
  // of the bindings, which the indexes below rely on.
  std::vector<std::string> errors = ValidateButtons(engine.activeScene());
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Hud.Nope, which does not exist"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"Bare\" has no Hud component"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("target object is missing"), std::string::npos) << errors[2];
}

TEST_F(Bindings, SceneFilesBindByComponentAndOperationName) {
  AssetLibrary assets(engine, "assets");
  // The operation's name is spliced in between two raw strings, so the good and the bad scene
  // differ in nothing else.
  auto sceneWith = [](const std::string& operation) {
    return R"({"objects": [
      {"name": "HUD", "components": [{"type": "Hud"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Home", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [120, 120]},
          {"type": "Image", "sprite": "rounded"},
          {"type": "Button", "onClick": [{"target": {"ref": "HUD"}, "component": "Hud", "operation": ")" +
           operation + R"("}]}]}]}]})";
  };
  Scene& good = engine.NewScene("Good");
  LoadSceneText(good, sceneWith("OnClickHome"), "Good.json", assets);
  good.Find("Canvas/Home")->GetComponent<Button>()->Click();
  EXPECT_EQ(good.Find("HUD")->GetComponent<Hud>()->homes, 1);

  Scene& bad = engine.NewScene("Bad");
  try {
    // For a button built in code the same mistake is logged and the scene lives on; for a scene
    // file it is thrown, and the message has to name the file, the button's path and the
    // operation.
    LoadSceneText(bad, sceneWith("OnClickHomme"), "Bad.json", assets);
    FAIL() << "a binding to a missing operation must not load";
  } catch (const SceneLoadError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Bad.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Canvas/Home"), std::string::npos) << message;
    EXPECT_NE(message.find("Hud.OnClickHomme, which does not exist"), std::string::npos) << message;
  }
  // The HUD and canvas objects of the text are valid in themselves, so a count of zero means that
  // the whole load was undone.
  EXPECT_EQ(bad.objectCount(), 0u) << "nothing of the bad file is left";
}

TEST_F(Bindings, TemplateCopiesCallTheirOwnTargets) {
  Scene& scene = engine.activeScene();
  scene.BeginBuilding();
  GameObject* card = Element(canvas, "Card");
  auto* own = card->AddComponent<Hud>();
  GameObject* buy = Element(card, "Buy");
  buy->AddComponent<Image>();
  // The target is the card itself, an object inside the tree that is copied. In the copy it has to
  // become the copied card.
  buy->AddComponent<Button>()->onClick.push_back({card, "Hud", "OnClickHome"});
  scene.EndBuilding();
  GameObject* copy = scene.Instantiate(*card, &canvas->transform());
  copy->transform().Find("Buy")->gameObject().GetComponent<Button>()->Click();
  // Had the copied button kept its old target, the click would have counted on the first card: 0
  // here and 1 below.
  EXPECT_EQ(copy->GetComponent<Hud>()->homes, 1);
  EXPECT_EQ(own->homes, 0);
}

}  // namespace
}  // namespace uitest
