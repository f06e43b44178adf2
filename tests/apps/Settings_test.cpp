// The settings panel in a real level: each switch changes and keeps its own saved key,
// the consent answer stops reports at once, resetting the progress asks first, and a
// new language takes hold in place. And what a screen reader is offered of the HUD.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "apps/tidyisles/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/ReportStore.h"
#include "engine/core/SpokenSummary.h"
#include "engine/prefs/FilePrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/scene/StringTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShownButtons.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/Vibration.h"
#include "game/guidance/Tutorial.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AnalyticsSdk.h"

namespace fs = std::filesystem;

namespace {

// Both the engine's assets and the string tables read further down come from the source tree,
// whose path the build passes in as a macro.
const fs::path kSource = TIDY_SOURCE_DIR;

// A whole game for one test: the constructor writes a save, builds the engine on it, loads the
// scene and runs it for half a second, so a test starts in a settled level. After that a test acts
// through Press and looks at labels, the saved file, the trace or the report store.
struct Game {
  // Named after the process, so test processes running side by side do not share a save. Two Game
  // objects in one process would, which is why the tests that make two visits end the first before
  // starting the second.
  fs::path prefsFile;
  std::shared_ptr<eng::MemoryReportStore> reports = std::make_shared<eng::MemoryReportStore>();
  std::unique_ptr<eng::Engine> engine;
  // Filled by a callback that holds this object's address. The unique_ptr and the written
  // destructor leave Game neither copyable nor movable, so that address stays right.
  std::vector<std::string> trace;

  // ownReports: the game's own store (flags among the saved preferences), not a test's.
  explicit Game(int scene, bool phone = false, const std::string& savedPrefs = "{}", eng::Screen screen = {},
                bool ownReports = false) {
    prefsFile = fs::temp_directory_path() / ("tidy-settings-" + std::to_string(getpid()) + ".json");
    // The unnamed stream closes at the end of this statement, so the save is complete on disk
    // before the engine is built on it. "{}" stands for a save with no keys at all.
    std::ofstream(prefsFile) << savedPrefs;
    tidy::GameConfig config;
    config.assetsDir = kSource / "assets";
    config.prefsFile = prefsFile;
    if (!ownReports) config.reports = reports;
    config.platform.isPhone = phone;
    engine = tidy::MakeGameEngine(config);
    // Hooked up before the scene is loaded, so that what the load itself traces is kept as well.
    engine->trace = [this](const std::string& line) { trace.push_back(line); };
    engine->screen() = screen;
    engine->LoadSceneNow(scene);
    Frames(30);
  }
  ~Game() {
    // The engine goes first for two reasons: left to member order it would outlive the trace its
    // callback writes to, and anything it wrote on the way out could bring the removed file back.
    engine.reset();
    fs::remove(prefsFile);
  }
  // Runs n frames of a sixtieth of a second. The presses go into the first frame only, so
  // Frames(30, {"Gear"}) is one press followed by 29 frames without input, not thirty presses that
  // would flip a switch back and forth.
  void Frames(int n, std::vector<std::string> presses = {}) {
    for (int i = 0; i < n; ++i) {
      eng::InputFrame input;
      if (i == 0) input.pressedButtons = presses;
      engine->Frame(1.0f / 60.0f, input);
    }
  }
  // One frame carries the press and a second, without input, lets its effect settle before the
  // test looks.
  void Press(const std::string& button) { Frames(2, {button}); }
  // Reads the file on disk, not the engine's values in memory, so a test that finds a key here has
  // also shown that it was written out by then.
  std::string Saved() const {
    std::ifstream in(prefsFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  eng::GameObject* Find(const std::string& path) const { return engine->activeScene().Find(path); }
  // Gives "(none)" for a button that is not on the card, so a missing one fails the comparison
  // with a readable value.
  std::string Label(const std::string& button) const {
    auto* label = Find("Hud/Settings/Panel/Card/" + button + "/Label");
    return label ? label->GetComponent<eng::Text>()->text : "(none)";
  }
  // Counts since the trace was last cleared; a test that wants the sounds from one moment on
  // clears the trace first.
  int Sounds() const {
    return int(std::count_if(trace.begin(), trace.end(), [](auto& l) { return l.starts_with("sound "); }));
  }
};

TEST(Settings, TheGearOpensThePanelOverTheGameAndCloseHidesIt) {
  Game game(1);
  EXPECT_FALSE(game.Find("Hud/Settings/Panel")->activeSelf());
  game.Press("Gear");
  EXPECT_TRUE(game.Find("Hud/Settings/Panel")->activeSelf());
  EXPECT_EQ(game.Label("SoundSwitch"), "On") << "a save without the setting reads as on";
  EXPECT_EQ(game.Label("MusicSwitch"), "On");
  game.Press("CloseSettings");
  EXPECT_FALSE(game.Find("Hud/Settings/Panel")->activeSelf());
}

// The comparisons are strict, so rectangles that only touch do not overlap: with x from 0 to 10
// and from 10 to 20, 10 < 10 fails and the answer is false.
bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// On every island, on a plain and on a tall notched phone, the gear stays inside the
// safe area and clear of the HUD's other controls and of every hint the island shows.
TEST(Settings, TheGearIsInTheSafeAreaClearOfTheOtherControlsAndTheHints) {
  const eng::Screen shapes[] = {{.width = 1080, .height = 1920},
                                {.width = 1080, .height = 2340, .safeTop = 110, .safeBottom = 60}};
  for (int level = 1; level <= 10; ++level) {
    for (const eng::Screen& shape : shapes) {
      SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(shape.height));
      // A new game for each pairing of level and shape, each gone before the next writes the same
      // preferences file.
      Game game(level, false, "{}", shape);
      const eng::UiRect gear = game.Find("Hud/Safe/Info/Gear")->GetComponent<eng::RectTransform>()->pixelRect();
      EXPECT_GE(gear.min.y, shape.safeTop);
      EXPECT_LE(gear.max.x, float(shape.width - shape.safeRight));
      std::vector<eng::GameObject*> others;
      for (const char* path :
           {"Hud/Safe/Counters/Gold", "Hud/Safe/Counters/Trashes", "Hud/Safe/Counters/Bricks", "Hud/Safe/Info/Home",
            "Hud/Safe/Info/Vibration", "Hud/Safe/Info/TitleHolder", "Hud/Safe/Info/Present"})
        others.push_back(game.Find(path));
      for (auto* hint : game.engine->activeScene().FindObjectsOfType<TutorialSystem::Tutorial>(true))
        if (hint->GetComponent<eng::RectTransform>())
          others.push_back(&hint->gameObject());  // not the marks in the world
      for (eng::GameObject* other : others) {
        // A control missing from the scene stops the test here; otherwise a renamed path would be
        // a null pointer in the next line.
        ASSERT_TRUE(other && other->GetComponent<eng::RectTransform>());
        EXPECT_FALSE(Overlap(gear, other->GetComponent<eng::RectTransform>()->pixelRect())) << other->name();
      }
    }
  }
}

TEST(Settings, EachSwitchFlipsAndSavesItsOwnKey) {
  struct Case {
    const char* button;
    // The text saved once the switch has left its default. For sound and music 1 means off, for
    // the two comfort settings it means on, so the test can look for 1 in all four cases.
    const char* key;
  } cases[] = {{"SoundSwitch", "\"SoundEffects\": 1"},
               {"MusicSwitch", "\"MusicLoop\": 1"},
               {"ReduceMotionSwitch", "\"ReduceMotion\": 1"},
               {"LargerTextSwitch", "\"LargerText\": 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Game game(1);
    game.Press("Gear");
    const bool onAtFirst = game.Label(c.button) == "On";  // sound and music; the comfort settings start off
    game.Press(c.button);
    EXPECT_EQ(game.Label(c.button), onAtFirst ? "Off" : "On");
    EXPECT_NE(game.Saved().find(c.key), std::string::npos) << game.Saved();
    // Cases are told apart by address, which works because both loops take references into the
    // same array; copies would make every case look like another one.
    for (const Case& other : cases)
      if (&other != &c) {
        EXPECT_EQ(game.Saved().find(other.key), std::string::npos) << other.key;
      }
    game.Press(c.button);
    EXPECT_EQ(game.Label(c.button), onAtFirst ? "On" : "Off");
    EXPECT_EQ(game.Saved().find(c.key), std::string::npos) << "back: " << game.Saved();
  }
}

TEST(Settings, SoundOffSilencesAtOnceAndMusicOffStopsTheLoop) {
  Game game(1);
  auto& mixer = game.engine->Get<eng::Audio>()->mixer();
  EXPECT_EQ(mixer.VoiceCount(eng::Mixer::Bus::Music), 1);
  game.Press("Gear");
  game.Press("SoundSwitch");
  // Cleared after the switch was pressed, so nothing traced on the way there counts against the
  // silence.
  game.trace.clear();
  // The events are raised directly instead of played for, and ten frames follow, so a sound that
  // starts a little late would be caught too.
  Quillfern::Managers::EventManager::OnItemCollected(game::CollectedMode::Coin);
  Quillfern::Managers::EventManager::OnCountainerFull(true);
  game.Frames(10);
  EXPECT_EQ(game.Sounds(), 0);
  game.Press("MusicSwitch");
  game.Frames(30);
  EXPECT_EQ(mixer.VoiceCount(eng::Mixer::Bus::Music), 0);
  game.Press("MusicSwitch");
  EXPECT_EQ(mixer.VoiceCount(eng::Mixer::Bus::Music), 1) << "music comes back when switched on";
}

TEST(Settings, VibrationIsTheHudsOwnSetting) {
  Game game(1);
  game.Press("Gear");
  game.Press("VibrationSwitch");
  auto* icon = game.Find("Hud/Safe/Info/Vibration/Icon")->GetComponent<eng::Image>();
  EXPECT_EQ(icon->sprite, "vibration_off");
  ASSERT_TRUE(Quillfern::Managers::Vibration::instance);
  EXPECT_FALSE(Quillfern::Managers::Vibration::instance->vibrationEnabled);
  // From off, this button goes straight to full, while the panel's own switch would go to light
  // first.
  game.Press("Vibration");  // the HUD's button turns it back on, and the panel shows it
  game.Press("CloseSettings");
  game.Press("Gear");
  EXPECT_EQ(game.Label("VibrationSwitch"), "Full");
}

// The haptics switch steps off, light, full; each step is saved, felt by the haptics gate
// at once and shown by the HUD's icon.
TEST(Settings, HapticsStepsThroughOffLightAndFull) {
  // The rows follow the order of the presses, starting from full, and the game is not restarted
  // between them, so they cannot be reordered. The saved numbers do not follow that order: 0 is
  // full, 1 is off and 2 is light. The icon only tells off from on, so light and full share one.
  struct Step {
    const char* label;
    const char* saved;
    game::HapticsStrength strength;
    const char* icon;
  } steps[] = {{"Off", "\"Vibration\": 1", game::HapticsStrength::Off, "vibration_off"},
               {"Light", "\"Vibration\": 2", game::HapticsStrength::Light, "vibration_on"},
               {"Full", "\"Vibration\": 0", game::HapticsStrength::Full, "vibration_on"}};
  Game game(1);
  game.Press("Gear");
  EXPECT_EQ(game.Label("VibrationSwitch"), "Full") << "a save without the setting";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    game.Press("VibrationSwitch");
    EXPECT_EQ(game.Label("VibrationSwitch"), step.label);
    EXPECT_NE(game.Saved().find(step.saved), std::string::npos) << game.Saved();
    ASSERT_TRUE(Quillfern::Managers::Vibration::instance);
    EXPECT_EQ(Quillfern::Managers::Vibration::instance->strength, step.strength);
    EXPECT_EQ(game.Find("Hud/Safe/Info/Vibration/Icon")->GetComponent<eng::Image>()->sprite, step.icon);
  }
}

// Larger text sizes the HUD's and the world's text at once and from the next visit's
// first frame; reduce motion is read back on the next visit too.
TEST(Settings, LargerTextAndReduceMotionTakeHoldAtOnceAndOnTheNextVisit) {
  std::string saved;
  {
    // The inner block ends this visit before the next begins. Both use the same file, and a first
    // game still alive would delete it from under the second when it closed.
    Game game(1);
    EXPECT_FLOAT_EQ(game.engine->Get<eng::UiSystem>()->textScale(), 1);
    game.Press("Gear");
    game.Press("LargerTextSwitch");
    game.Press("ReduceMotionSwitch");
    EXPECT_FLOAT_EQ(game.engine->Get<eng::UiSystem>()->textScale(), 1.3f);
    EXPECT_FLOAT_EQ(game.engine->Get<eng::Renderer>()->labelScale(), 1.3f);
    // Copied out while the game is still open, since closing it removes the file.
    saved = game.Saved();
  }
  Game next(1, false, saved);
  // Nothing has been pressed in this visit, so the larger scale can only come from the save.
  EXPECT_FLOAT_EQ(next.engine->Get<eng::UiSystem>()->textScale(), 1.3f);
  EXPECT_FLOAT_EQ(next.engine->Get<eng::Renderer>()->labelScale(), 1.3f);
  next.Press("Gear");
  EXPECT_EQ(next.Label("LargerTextSwitch"), "On");
  EXPECT_EQ(next.Label("ReduceMotionSwitch"), "On");
  next.Press("LargerTextSwitch");
  EXPECT_FLOAT_EQ(next.engine->Get<eng::UiSystem>()->textScale(), 1);
}

TEST(Settings, WithdrawnConsentStopsReportsAtOnceAndGivenConsentStartsThem) {
  Game game(0, /*phone=*/true);
  // Answered before the frames below, so the start-up scene can move on. The object used here ends
  // with the statement; the answer outlasts it.
  Quillfern::Managers::AnalyticsSdk(*game.engine).SetConsent(true);
  game.Frames(30);  // the start-up scene hands over to level 1
  ASSERT_EQ(game.engine->activeSceneIndex(), 1);
  auto* analytics = Quillfern::Managers::AnalyticsManager::instance.get();
  ASSERT_NE(analytics, nullptr);
  // Counted after the start, so that reports sent while starting up do not matter: the test
  // expects no growth while consent is withdrawn and exactly one more line once it is given again.
  const size_t before = game.reports->lines().size();
  game.Press("Gear");
  game.Press("ConsentSwitch");
  EXPECT_EQ(game.Label("ConsentSwitch"), "Off");
  analytics->SendLevelCompleteEvent(0);
  EXPECT_EQ(game.reports->lines().size(), before);
  game.Press("ConsentSwitch");
  analytics->SendLevelCompleteEvent(0);
  ASSERT_EQ(game.reports->lines().size(), before + 1);
  EXPECT_NE(game.reports->lines().back().find("progression_complete"), std::string::npos);
}

TEST(Settings, ResetAsksFirstThenStartsFromLevelOneWithDefaultsAndKeepsTheSettings) {
  // Four keys are progress (Level, Gold, CapacityLevel, Gate_Target) and five are the player's
  // choices. The choices are all given values other than the defaults, so a reset that put
  // defaults in their place would show. The game's own report store is needed because the consent
  // answer is one of the saved keys.
  Game game(2, false,
            R"({"Level": 1, "Gold": 480, "CapacityLevel": 2, "Gate_Target": 1, "SoundEffects": 1,
                "ReduceMotion": 1, "LargerText": 1, "Vibration": 2, "Reports.AnalyticsConsent": 2})",
            eng::Screen{}, /*ownReports=*/true);
  game.Press("Gear");
  game.Press("ResetProgress");
  EXPECT_TRUE(game.Find("Hud/Settings/Panel/Confirm")->activeSelf());
  EXPECT_NE(game.Saved().find("\"Gold\": 480"), std::string::npos) << "nothing is lost before the answer";
  game.Press("ResetNo");
  EXPECT_FALSE(game.Find("Hud/Settings/Panel/Confirm")->activeSelf());
  EXPECT_NE(game.Saved().find("\"Gold\": 480"), std::string::npos);
  game.Press("ResetProgress");
  game.Press("ResetYes");
  EXPECT_EQ(game.engine->activeSceneIndex(), 1);
  eng::PrefsValues saved;
  // The whole set of values is compared instead of searching the text, so one leftover progress
  // key fails the test. A new setting that should survive a reset belongs in the expected list.
  ASSERT_TRUE(eng::ParsePrefs(game.Saved(), saved));
  EXPECT_EQ(saved, (eng::PrefsValues{{"LargerText", 1},
                                     {"ReduceMotion", 1},
                                     {"Reports.AnalyticsConsent", 2},
                                     {"SoundEffects", 1},
                                     {"Vibration", 2}}))
      << "only the player's settings and the consent answer stay";
}

// The answer is saved with the progress, so the next visit does not ask again.
TEST(Settings, TheConsentAnswerLastsToTheNextVisit) {
  const char* panel = "Analytics/ConsentPanel";
  // Looks among the persistent objects first and then in the active scene, so the answer does not
  // depend on which of them holds the panel. A panel that is in neither counts as not shown.
  auto consentPanelShown = [&](Game& game) {
    eng::GameObject* found = game.engine->persistentScene().Find(panel);
    if (!found) found = game.Find(panel);
    return found && found->activeSelf();
  };
  std::string saved;
  {
    Game first(0, false, "{}", eng::Screen{}, /*ownReports=*/true);
    ASSERT_TRUE(consentPanelShown(first)) << "a first visit asks";
    first.Press("Refuse");
    EXPECT_FALSE(consentPanelShown(first));
    saved = first.Saved();
  }
  // 2 is the saved form of a refusal. The next visit must tell it from no answer at all: the panel
  // stays away, yet consent is not given.
  EXPECT_NE(saved.find("\"Reports.AnalyticsConsent\": 2"), std::string::npos) << saved;
  Game next(0, false, saved, eng::Screen{}, /*ownReports=*/true);
  EXPECT_FALSE(consentPanelShown(next));
  EXPECT_FALSE(Quillfern::Managers::AnalyticsSdk(*next.engine).ConsentGiven());
}

}  // namespace

// Every text the island shows that English and Spanish write differently.
std::vector<std::string> EnglishTextsLeft(eng::Engine& engine) {
  const eng::StringTable english = eng::StringTable::FromFile(kSource / "assets/text/en.json");
  eng::StringTable spanish = eng::StringTable::FromFile(kSource / "assets/text/es.json");
  spanish.FillFrom(english);
  std::set<std::string> changed;
  // Words that are the same in both languages are left out, since seeing one on screen would not
  // tell which language is in use.
  for (const std::string& key : english.Keys())
    if (english.Format(key) != spanish.Format(key)) changed.insert(english.Format(key));
  std::vector<std::string> left;
  // Looks at both kinds of text, the interface's and the labels in the world, and notes the
  // object's name with each so that a failure says where the English is.
  engine.activeScene().ForEachObject(
      [&](eng::GameObject& object) {
        if (auto* text = object.GetComponent<eng::Text>(); text && changed.contains(text->text))
          left.push_back(object.name() + ": " + text->text);
        if (auto* label = object.GetComponent<eng::TextLabel>(); label && changed.contains(label->text))
          left.push_back(object.name() + ": " + label->text);
      },
      true);
  return left;
}

// The language changes in place: the island's play (the player's place, the scene
// itself) stays, and every text, the numbered ones too, reads in the new language.
TEST(Settings, ChangingTheLanguageKeepsTheIslandAndTranslatesEveryText) {
  Game game(4);
  eng::GameObject* player = game.engine->activeScene().FindWithTag("Player");
  ASSERT_TRUE(player);
  // Moves the player about 3.6 units from the start (the root of 3² + 2²). A reload that put the
  // player back would miss the half unit allowed below by far, while a little drift during the
  // frames passes.
  player->transform().SetPosition(player->transform().position() + eng::Vec3(3, 0, 2));
  const eng::Vec3 at = player->transform().position();
  const uint64_t loads = game.engine->sceneLoads();
  // Without this the last check could pass for nothing, on an island that never showed English.
  ASSERT_FALSE(EnglishTextsLeft(*game.engine).empty()) << "the island starts in English";

  game.Press("Gear");
  game.Press("LanguageSwitch");  // English -> Spanish
  game.Frames(10);

  EXPECT_EQ(game.engine->sceneLoads(), loads) << "the island was loaded again";
  EXPECT_EQ(game.engine->activeScene().FindWithTag("Player"), player);
  EXPECT_LT(glm::distance(player->transform().position(), at), 0.5f);
  EXPECT_TRUE(game.Find("Hud/Settings/Panel")->activeSelf()) << "the panel stays open on the new language";
  EXPECT_EQ(game.Label("LanguageSwitch"), "Español");
  EXPECT_EQ(game.Label("CloseSettings"), "Cerrar");
  // Searching backwards from position 0 can only match at the front, so this asks whether the
  // title starts with "Nivel "; the level's number may follow.
  EXPECT_EQ(game.Find("Hud/Safe/Info/LevelTitle")->GetComponent<eng::Text>()->text.rfind("Nivel ", 0), 0u);
  // Compared with an empty list instead of asking for its size, so a failure prints the texts
  // still in English.
  EXPECT_EQ(EnglishTextsLeft(*game.engine), std::vector<std::string>{});
}

// Returns a pointer into the list passed in, good only while that list lives unchanged, or null
// when no button has the name. The tests use the null to say that a button is not offered.
const eng::ShownButton* Shown(const std::vector<eng::ShownButton>& buttons, const std::string& name) {
  for (const eng::ShownButton& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

// What a screen reader is offered: the buttons a player can reach now, in words (icon
// buttons by their label), none hidden behind an open panel, and a line of the state of play.
TEST(Settings, AScreenReaderIsOfferedTheReachableButtonsAndASummary) {
  Game game(1, true, "{}", {.width = 1170, .height = 2532});
  // Provided once the level is already running, so the frames that follow are what gives the game
  // time to fill in its text.
  game.engine->Provide(std::make_shared<eng::SpokenSummary>());
  game.Frames(40);
  std::vector<eng::ShownButton> hud = eng::ShownButtons(*game.engine);
  ASSERT_TRUE(Shown(hud, "Gear"));
  EXPECT_EQ(Shown(hud, "Gear")->label, "Settings");
  ASSERT_TRUE(Shown(hud, "Home"));
  EXPECT_EQ(Shown(hud, "Home")->label, "Back home");
  EXPECT_FALSE(Shown(hud, "CloseSettings")) << "the closed panel's buttons are not offered";
  const std::string summary = game.engine->Get<eng::SpokenSummary>()->text;
  EXPECT_NE(summary.find("Level 1."), std::string::npos) << summary;
  EXPECT_NE(summary.find("Gold: "), std::string::npos) << summary;
  EXPECT_NE(summary.find("Tank: 0 of 20."), std::string::npos) << summary;
  EXPECT_NE(summary.find("Drag anywhere to walk into the litter."), std::string::npos)
      << "the hint on show: " << summary;

  game.Press("Gear");
  // Asked for again because the earlier list is a snapshot from before the panel opened.
  std::vector<eng::ShownButton> panel = eng::ShownButtons(*game.engine);
  EXPECT_FALSE(Shown(panel, "Gear")) << "the HUD behind the open panel is out of reach";
  ASSERT_TRUE(Shown(panel, "CloseSettings"));
  EXPECT_EQ(Shown(panel, "CloseSettings")->label, "Close");
  ASSERT_TRUE(Shown(panel, "SoundSwitch"));
  // A switch is read out by its state, the same word the player sees on it.
  EXPECT_EQ(Shown(panel, "SoundSwitch")->label, "On");
}
