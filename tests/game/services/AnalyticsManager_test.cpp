// Level analytics: consent, what is reported and what is only logged.
#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/ReportStore.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AnalyticsSdk.h"

using Quillfern::Managers::AnalyticsManager;
using Quillfern::Managers::AnalyticsSdk;

namespace {
// Runs the analytics manager against an in-memory report store and checks where each event ends
// up: in the log, in the store or in both. Consent is kept in the store and decides whether level
// events are written there, while verbose logging separately decides the log lines. Tests call
// Init() first, then answer the consent question, then send events. Several clear the log in
// between, so that only the lines of the calls under test are compared.
struct Analytics : ::testing::Test {
  eng::Engine engine;
  eng::Prefs& prefs = engine.Provide<eng::Prefs>(std::make_shared<eng::MemoryPrefs>());
  // Fields are initialised in the order they are declared: the store must be provided and the
  // panel created before MakeManager() runs, because it hands the panel to the manager.
  std::shared_ptr<eng::MemoryReportStore> store = ProvideStore();
  eng::GameObject* panel = engine.activeScene().CreateObject("ConsentPanel");
  AnalyticsManager* manager = MakeManager();

  std::shared_ptr<eng::MemoryReportStore> ProvideStore() {
    auto s = std::make_shared<eng::MemoryReportStore>();
    // The engine and the test share this one store, so the test can read back what the manager
    // wrote.
    engine.Provide<eng::ReportStore>(s);
    return s;
  }
  AnalyticsManager* MakeManager() {
    auto* m = engine.activeScene().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    m->managerName = "Analytics";
    m->consentPanel = panel;
    return m;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto& l : engine.log().Lines()) out.push_back(l.text);
    return out;
  }
  // The exact line expected in the store, with the level given twice: for level 2 and
  // progression_failed it is {"event":"progression_failed","level":2,"params":{"Level number":2}}.
  static std::string Report(const char* event, int level) {
    return std::string(R"({"event":")") + event + R"(","level":)" + std::to_string(level) +
           R"(,"params":{"Level number":)" + std::to_string(level) + "}}";
  }
};
}  // namespace

TEST_F(Analytics, TheConsentPanelIsAskedOnceAndItsAnswerKeptApartFromTheSave) {
  manager->Init();
  EXPECT_TRUE(panel->activeSelf()) << "first start: asked";
  manager->GiveConsent();
  EXPECT_FALSE(panel->activeSelf());
  // A newly made AnalyticsSdk sees the answer, so consent lives in the engine's store and not in
  // the object that set it.
  EXPECT_TRUE(AnalyticsSdk(engine).ConsentGiven());
  EXPECT_TRUE(prefs.values().empty()) << "not among the saved progress";
  manager->Init();
  EXPECT_FALSE(panel->activeSelf()) << "answered: not asked again";
}

TEST_F(Analytics, ReportsAreSentOnlyWithConsentAndAlwaysLogged) {
  manager->verboseLogging = true;
  manager->Init();
  manager->RefuseConsent();
  // Drops the lines written by Init() and the refusal, since the whole log is compared below.
  engine.log().Clear();
  manager->SendLevelStartEvent(0);
  EXPECT_TRUE(store->lines().empty());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Quillfern/Analytics] Sending Level Start: Level #0"}));
  manager->GiveConsent();
  manager->SendLevelStartEvent(0);
  manager->SendLevelCompleteEvent(0);
  manager->SendLevelFailedEvent(2);
  // The start sent before consent is missing here: refused reports are dropped, not held back and
  // sent later. Level 0 is reported as 0, with no shift to counting from one.
  EXPECT_EQ(store->lines(), (std::vector<std::string>{Report("progression_start", 0), Report("progression_complete", 0),
                                                      Report("progression_failed", 2)}));
}

TEST_F(Analytics, QuietManagersStillReport) {
  manager->Init();
  manager->GiveConsent();
  engine.log().Clear();
  manager->SendLevelCompleteEvent(4);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(store->lines(), (std::vector<std::string>{Report("progression_complete", 4)}));
}

TEST_F(Analytics, MiniGameReportsAreOnlyLogged) {
  manager->verboseLogging = true;
  manager->Init();
  manager->GiveConsent();
  engine.log().Clear();
  // Naming a mini-game takes the event off the reporting path: even with consent given, the store
  // stays empty.
  manager->SendLevelStartEvent(3, AnalyticsManager::MiniGames::MiniGame2);
  manager->SendLevelCompleteEvent(1, AnalyticsManager::MiniGames::MiniGame1);
  manager->SendLevelFailedEvent(2, AnalyticsManager::MiniGames::MiniGame2);
  manager->OnApplicationPause(true);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "[Quillfern/Analytics] Sending Level Start: Level #3 -  MiniGame: MiniGame2",
                         "[Quillfern/Analytics] Sending Level Complete: Level #1 -  MiniGame: MiniGame1",
                         "[Quillfern/Analytics] Sending Level Failed: Level #2 -  MiniGame: MiniGame2",
                         "[Quillfern/Analytics] Application pause status changed: True",
                     }));
  EXPECT_TRUE(store->lines().empty());
}

TEST_F(Analytics, NothingIsForwardedUnlessAnAddressIsConfigured) {
  manager->Init();
  EXPECT_EQ(store->forwardAddress(), "");
  manager->reportingAddress = "https://reports.invalid/tidy";
  // The address is handed to the store during Init(), so a changed one needs another Init() to
  // take effect.
  manager->Init();
  EXPECT_EQ(store->forwardAddress(), "https://reports.invalid/tidy");
}

TEST(AnalyticsWithoutStore, ConsentReadsAsNotGivenAndNothingIsKept) {
  eng::Engine engine;
  AnalyticsSdk sdk(engine);
  // With no store there is nowhere to keep the answer, so even a yes reads back as no.
  sdk.SetConsent(true);
  EXPECT_FALSE(sdk.ConsentGiven());
  sdk.Level(0).ProgressionStart();  // no store: dropped without error
}

TEST_F(Analytics, TheEnginesPauseAndResumeReachThePauseHandlerOnceEach) {
  manager->verboseLogging = true;
  manager->Init();
  // Init() can run more than once, so listening must not be added twice; otherwise each pause
  // would log two lines.
  manager->Init();  // a second start-up does not hear it twice
  engine.log().Clear();
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"[Quillfern/Analytics] Application pause status changed: True",
                                               "[Quillfern/Analytics] Application pause status changed: False"}));
  manager->gameObject().SetActive(false);  // disabled: no longer listening
  engine.log().Clear();
  // The engine was resumed above, so this is a real change of state, and the silence comes from
  // the inactive object.
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(Lines().empty());
}
