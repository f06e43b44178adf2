// Every world sign's texts, in every language the game ships, lie inside the sign's own
// card: a text wraps at its width where its script allows, and one still too big shrinks
// to fit the card. Measured from the renderer's glyph quads, in the card's own frame, on
// every island; a gate's card is tried with each of the three tips a gate can show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/StringTable.h"
#include "game/core/Language.h"
#include "game/core/Phrase.h"
#include "game/progression/GateSystem.h"
#include "game/ui/HudClearance.h"
#include "tests/support/GameModules.h"

namespace {

constexpr const char* kIslands[] = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                    "Level6", "Level7", "Level8", "Level9", "Level10"};

// Where the label's glyphs fall outside its card, or "" when they all lie inside.
std::string Outside(const eng::Renderer& renderer, const game::HudClearance& sign, const eng::TextLabel& label) {
  const eng::Transform& card = sign.transform();
  const eng::Vec2 half = sign.halfSize;
  eng::Vec2 lo(1e9f), hi(-1e9f);
  for (const eng::Mat4& quad : renderer.GlyphQuads(label))
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f}) {
        const eng::Vec3 at = card.InverseTransformPoint(eng::Vec3(quad * eng::Vec4(x, y, 0, 1)));
        lo = glm::min(lo, eng::Vec2(at));
        hi = glm::max(hi, eng::Vec2(at));
      }
  constexpr float kSlack = 0.02f;
  if (lo.x > hi.x ||
      (lo.x >= -half.x - kSlack && hi.x <= half.x + kSlack && lo.y >= -half.y - kSlack && hi.y <= half.y + kSlack))
    return "";
  return card.gameObject().name() + ": \"" + label.text + "\" spans x " + std::to_string(lo.x) + " to " +
         std::to_string(hi.x) + ", y " + std::to_string(lo.y) + " to " + std::to_string(hi.y) + "; its card is " +
         std::to_string(2 * half.x) + " x " + std::to_string(2 * half.y);
}

TEST(SignsFit, EveryTextLiesInsideItsCardInEveryLanguage) {
  for (std::string_view code : game::kLanguages) {
    for (const char* island : kIslands) {
      SCOPED_TRACE(std::string(code) + " " + island);
      eng::Engine engine;
      test_support::InstallGameModules(engine);
      engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
      eng::StringTable table = eng::StringTable::FromFile("assets/text/" + std::string(code) + ".json");
      table.FillFrom(eng::StringTable::FromFile("assets/text/en.json"));
      engine.Provide(std::make_shared<eng::StringTable>(std::move(table)));
      eng::AssetLibrary assets(engine, "assets");
      engine.screen().width = 1170;
      engine.screen().height = 2532;
      eng::LoadSceneFile(engine.activeScene(), std::string("assets/scenes/") + island + ".json", assets);
      for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
      const eng::Renderer* renderer = engine.Get<eng::Renderer>();
      ASSERT_TRUE(renderer && renderer->font());
      for (game::GateSystem* gate : engine.activeScene().FindObjectsOfType<game::GateSystem>()) {
        eng::TextLabel* tip = gate->tipText.get();
        const auto* card = tip ? tip->transform().parent()->gameObject().GetComponent<game::HudClearance>() : nullptr;
        ASSERT_TRUE(card) << gate->gameObject().name() << ": a tip without its card";
        for (const std::string& text : {game::Phrase(engine, "gate.tip.end"), game::Phrase(engine, "gate.tip.target"),
                                        game::Phrase(engine, "gate.tip.way", {{"count", 1}}),
                                        game::Phrase(engine, "gate.tip.way", {{"count", 1000}})}) {
          tip->SetText(text);
          const std::string outside = Outside(*renderer, *card, *tip);
          EXPECT_EQ(outside, "");
        }
      }
      for (const game::HudClearance* sign : engine.activeScene().FindObjectsOfType<game::HudClearance>(true))
        for (const eng::TextLabel* label : sign->gameObject().GetComponentsInChildren<eng::TextLabel>(true)) {
          if (label->text.empty() || label->faceCamera) continue;  // a counter over a head has no card
          const std::string outside = Outside(*renderer, *sign, *label);
          EXPECT_EQ(outside, "");
        }
    }
  }
}

}  // namespace
