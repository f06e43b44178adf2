// The HUD: title and stars, the counters' count-up and tokens, the gate and unlock
// panels with their payments, "Out", the hand hint, the home fade and the vibration
// toggle.
#include "game/ui/UiManager.h"

#include <algorithm>
#include <functional>

#include "engine/core/PlatformInfo.h"
#include "engine/core/ReportStore.h"
#include "game/player/Player.h"
#include "game/progression/CreateManager.h"
#include "game/progression/GateSystem.h"
#include "game/services/AnalyticsManager.h"
#include "game/stations/Station.h"
#include "tests/game/ui/HudRig.h"

using namespace hud_test;
using game::GateSystem;
using game::Station;

namespace {

// Goes by each star object's own switch, not by whether its parents show, so a lit star counts
// even where a panel above it is hidden.
int ShownStars(Hud& h) {
  int n = 0;
  for (const auto& s : h.hud->stars) n += s->activeSelf() ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(Hud, TitleAndStarsOnAFreshSaveAndAfterThreeLevels) {
  // Begin takes the saved gold and the number of levels already done; with none done the title
  // reads one more, "Level 1".
  Begin(0, 0);
  EXPECT_EQ(hud->levelText->text, "Level 1");
  EXPECT_EQ(ShownStars(*this), 0) << "nothing built yet";
  EXPECT_TRUE(Shown("HUD/Present"));
  EXPECT_FALSE(Shown("HUD/StarsPanel"));
  EXPECT_FALSE(Shown("HUD/Upgrade"));
  EXPECT_FALSE(Shown("HUD/Idle"));
}

TEST_F(Hud, AfterThreeLevelsTheTitleCountsOn) {
  // Three levels done puts the player on the fourth: 3 + 1 = 4. The stars belong to the island
  // being played, so levels done before light none.
  Begin(0, 3);
  EXPECT_EQ(hud->levelText->text, "Level 4");
  EXPECT_EQ(ShownStars(*this), 0);
}

TEST_F(Hud, StarsFollowTheBuildProgress) {
  Begin();
  // A star needs its whole quarter: 0.74 * 4 = 2.96 lights 2, while 0.25 * 4 = 1 lights exactly 1.
  // The order also drops from full to nothing, so stars must go out as well as light up. The bar
  // takes the share itself, unrounded.
  struct Case {
    float present;
    int stars;
  } cases[] = {{0.74f, 2}, {1.0f, 4}, {0.0f, 0}, {0.25f, 1}};
  for (const Case& c : cases) {
    EventManager::OnStarsPresentChanged(c.present);
    EXPECT_EQ(hud->CollectedStars(), c.stars) << c.present;
    EXPECT_EQ(ShownStars(*this), c.stars) << c.present;
    EXPECT_FLOAT_EQ(hud->starsBar->fillAmount, c.present);
  }
  // The last case, 0.25, leaves a single star lit, so this tells which one it is.
  EXPECT_TRUE(hud->stars[0]->activeSelf()) << "the lowest stars light first";
}

// Counters read the truth within half a second of a change, whatever its size.
constexpr int kHalfSecond = kFramesPerSecond / 2;

// A gain moves the counter in the next frame, as its tokens set off, and the counter
// ends on the truth within a quarter of a second: a sale reads at once.
TEST_F(Hud, AGoldGainFliesOneTokenPerGoldAndShowsAtOnce) {
  Begin(10);
  auto* pool = Pool("GoldTweens");
  hud->goldTweens = pool;
  Frames(8);  // the currency manager's first refresh has passed
  ASSERT_EQ(hud->goldsText->text, "10");
  // `gold` is what the counter must rise by and `tokens` how many must set off. Ten units sold are
  // worth 1 gold, so 200 units make 20.
  struct Gain {
    const char* what;
    std::function<void()> raise;
    int gold, tokens;
  } gains[] = {
      {"a coin picked up", [] { EventManager::OnItemCollected(game::CollectedMode::Coin); }, 5, 5},
      {"ten units sold",
       [] {
         // A sale arrives as a run of one-unit notifications within one frame. The tokens must
         // follow the gold they add up to, not the number of notifications: ten of these fly one
         // token.
         for (int i = 0; i < 10; ++i) EventManager::CurrencyChanged.Raise(game::GameplayMode::Vacume, -1);
       },
       1, 1},
      {"two hundred units sold",
       [] {
         for (int i = 0; i < 200; ++i) EventManager::CurrencyChanged.Raise(game::GameplayMode::Vacume, -1);
       },
       20, 20},
  };
  // The running truth the counter is held to: 10, then 15 after the coin, 16 after ten units and
  // 36 after two hundred.
  int gold = 10;
  for (const Gain& g : gains) {
    SCOPED_TRACE(g.what);
    g.raise();
    // `first` is the frame in which the text leaves the old total, `last` the one in which it
    // first reads the new total; -1 means it has not happened. Reaching the new total implies
    // having left the old one, so the check that `last` is above 0 vouches for `first` too.
    int first = -1, last = -1;
    for (int f = 1; f <= kHalfSecond; ++f) {
      Frame();
      // Counted in the first frame, while the tokens that set off are still in the air. The cap of
      // 20 leaves the expected 5, 1 and 20 as they are.
      if (f == 1) {
        EXPECT_EQ(Flying(*pool), std::min(g.tokens, 20));
      }
      const int shown = std::stoi(hud->goldsText->text);
      if (first < 0 && shown != gold) first = f;
      if (last < 0 && shown == gold + g.gold) last = f;
    }
    EXPECT_LE(first, 2) << "the counter moves at the end of the sale's frame";
    EXPECT_GT(last, 0);
    EXPECT_LE(last, kFramesPerSecond / 4 + 1) << "and reads the truth within a quarter of a second";
    gold += g.gold;
    // Flying counts the whole pool, so a token still under way from this gain would be added to
    // the next gain's count.
    Frames(2 * kFramesPerSecond);  // the tokens land
  }
}

TEST_F(Hud, ATrashGainFliesOneTokenWhateverItsSize) {
  Begin();
  auto* pool = Pool("TrashTweens");
  hud->starTweens = pool;
  Frames(8);
  // Spending a negative amount is a gain: 0 - (-120) = 120. Gold flies a token for each piece, but
  // trash flies one for the whole gain.
  currency->UseTrashes(-120);  // one notification for a gain of 120
  Frame();
  EXPECT_EQ(Flying(*pool), 1);
  // One frame has already run since the gain, so this completes the half second.
  Frames(kHalfSecond - 1);
  EXPECT_EQ(hud->trashesText->text, "120");
}

TEST_F(Hud, RefreshesThatOverlapStillEndAtTheRealValues) {
  Begin(20);
  auto* pool = Pool("TrashTweens");
  hud->starTweens = pool;
  Frames(8);
  // Each notification starts its own refresh; the first takes the whole gain, so one
  // token flies for it, not one per refresh.
  for (int i = 0; i < 3; ++i) EventManager::ItemCollected.Raise(game::CollectedMode::Trash);
  Frame();
  EXPECT_EQ(Flying(*pool), 1);
  // These land while the count-up from the three pickups is still under way. The counters must end
  // on the totals as they are now, 3 - 1 = 2 trashes and 20 - 5 = 15 gold, not on the ones a
  // refresh set out for.
  currency->UseGolds(5);
  currency->UseTrashes(1);
  Frames(3 * kFramesPerSecond);
  EXPECT_EQ(hud->trashesText->text, "2");
  EXPECT_EQ(hud->goldsText->text, "15");
}

// After a purchase the cards are red at once; the gold must not read 240 for seconds
// while 25 is true.
TEST_F(Hud, SpendingFliesNoTokenAndCountsDownWithinHalfASecond) {
  Begin(300);
  auto* pool = Pool("GoldTweens");
  hud->goldTweens = pool;
  Frames(8);
  int gold = 300;
  // The true gold goes 300, 85, 35, 34: a large drop, a middling one and the smallest there is,
  // all given the same half second.
  for (int spend : {215, 50, 1}) {
    currency->UseGolds(static_cast<float>(spend));
    Frame();
    EXPECT_EQ(Flying(*pool), 0);
    int last = gold;
    // Starts at 1 because the frame run for the token check is the first of the half second.
    // `last` carries the previous reading, so a single step upwards fails.
    for (int i = 1; i < kHalfSecond; ++i) {
      Frame();
      const int shown = std::stoi(hud->goldsText->text);
      EXPECT_LE(shown, last) << "it counts down, never up";
      last = shown;
    }
    gold -= spend;
    EXPECT_EQ(last, gold) << "after spending " << spend;
  }
}

// A star gate opening by its pickups while the player stands at it: no "left" comes,
// the panel must not outlive the gate.
TEST_F(Hud, AGateThatOpensWhileItsPanelShowsTakesThePanelAlong) {
  Begin();
  auto* star = scene().CreateObject("StarGate")->AddComponent<GateSystem>();
  star->starMode = true;
  auto* other = scene().CreateObject("OtherGate")->AddComponent<GateSystem>();
  EventManager::OnGate(true, star);
  ASSERT_TRUE(Shown("HUD/WayGate"));
  // Raises the event alone; `other` itself stays shut. The HUD has to compare the gate in the
  // event with the one its panel is showing.
  EventManager::OnExplodeGate(other);
  EXPECT_TRUE(Shown("HUD/WayGate")) << "another gate's opening leaves it";
  EventManager::OnExplodeGate(star);
  EXPECT_FALSE(Shown("HUD/WayGate"));
  // With the panel closed a pay click has no gate to act on. `other` was named in an event but
  // never stood at, so the click must not open it.
  hud->OnClickPayGate();
  EXPECT_FALSE(other->Exploded());
}

TEST_F(Hud, AWayGateIsPaidWithTrashesOnlyWhenThereAreEnough) {
  Begin();
  auto* gate = scene().CreateObject("WayGate")->AddComponent<GateSystem>();
  gate->price = 300;
  // Each notification is worth one trash, which leaves the player one short of 300.
  for (int i = 0; i < 299; ++i) EventManager::ItemCollected.Raise(game::CollectedMode::Trash);
  EventManager::OnGate(true, gate);
  EXPECT_TRUE(Shown("HUD/WayGate"));
  EXPECT_FALSE(Shown("HUD/Gate")) << "the target-gate panel is for target gates";
  EXPECT_EQ(hud->wayGatePrice->text, "300");
  EXPECT_FALSE(Out()) << "gate panels leave the HUD in place";

  // A refused payment takes nothing and keeps the panel open, with the price recoloured and struck
  // through, so the same panel can still be paid once the trash is there.
  hud->OnClickPayGate();
  EXPECT_EQ(currency->Trashes(), 299);
  EXPECT_EQ(hud->wayGatePrice->color, UiManager::kShortPrice);
  EXPECT_EQ(hud->wayGatePrice->fontStyle, FontStyle::Strikethrough);
  EXPECT_TRUE(Shown("HUD/WayGate"));

  // The 300th trash meets the price exactly, which is enough. The second click comes after the
  // gate has opened and must change nothing.
  EventManager::ItemCollected.Raise(game::CollectedMode::Trash);
  hud->OnClickPayGate();
  hud->OnClickPayGate();
  EXPECT_EQ(currency->Trashes(), 0) << "paid once";
  EXPECT_EQ(hud->wayGatePrice->color, UiManager::kBlack);
  EXPECT_EQ(hud->wayGatePrice->fontStyle, FontStyle::Normal);
  EXPECT_FALSE(Shown("HUD/WayGate"));
  EXPECT_TRUE(gate->Exploded());

  // More than the price of 300, so a second payment would go through if the gate's state were not
  // checked, and would show as 100 left.
  for (int i = 0; i < 400; ++i) EventManager::ItemCollected.Raise(game::CollectedMode::Trash);
  EventManager::OnGate(true, gate);
  hud->OnClickPayGate();
  EXPECT_EQ(currency->Trashes(), 400) << "an open gate is not paid for again";
}

TEST_F(Hud, ATargetGateIsPaidWithGold) {
  Begin(100);
  auto* gate = scene().CreateObject("TargetGate")->AddComponent<GateSystem>();
  gate->targetMode = true;
  gate->price = 100;
  EventManager::OnGate(true, gate);
  EXPECT_TRUE(Shown("HUD/Gate"));
  EXPECT_TRUE(Shown("HUD/GateTip"));
  EXPECT_EQ(hud->gatePrice->text, "100");
  EXPECT_EQ(hud->gatePrice->color, UiManager::kBlack);
  // Gold equal to the price is enough. The spending is also written to the saved "Gold" value, not
  // just to the running total.
  hud->OnClickPayGate();
  EXPECT_EQ(currency->Golds(), 0);
  EXPECT_EQ(prefs.GetInt("Gold"), 0);
  EXPECT_FALSE(Shown("HUD/Gate"));
  EXPECT_FALSE(Shown("HUD/GateTip")) << "the tip goes with the panel";
  EXPECT_EQ(hud->gatePrice->color, UiManager::kBlack) << "the price as it stood, payable";

  // Leaving writes the price again, now against the gold that is left: 0 is short of 100, hence
  // the other colour although the gate is already paid.
  EventManager::OnGate(false, gate);
  EXPECT_FALSE(Shown("HUD/GateTip"));
  EXPECT_EQ(hud->gatePrice->color, UiManager::kShortPrice) << "the price is rewritten on leaving";
}

// Paying may not skip the island: 100 gold on a fresh island no longer opens a
// 15-gold gate, and the price falls as the litter is sold until the last stretch
// costs little more than the gate itself.
TEST_F(Hud, ATargetGateCostsMoreTheMoreIsLeftToTidy) {
  Begin(100);
  // One gold for each unit not yet delivered, on top of the gate's own price: 15 + 172 = 187 with
  // nothing sold.
  settings->gateGoldPerMissingUnit = 1;
  currency->SetTotal(172);
  Frames(8);
  auto* gate = scene().CreateObject("TargetGate")->AddComponent<GateSystem>();
  gate->targetMode = true;
  gate->price = 15;
  EventManager::OnGate(true, gate);
  EXPECT_EQ(hud->gatePrice->text, "187") << "the gate and every unit still missing";
  hud->OnClickPayGate();
  EXPECT_FALSE(gate->Exploded());
  EXPECT_EQ(currency->Golds(), 100);

  struct Case {
    int sold;  // units delivered so far
    // The gate's 15 plus what is missing of 172: 15 + 86 = 101, 15 + 9 = 24, 15 + 1 = 16.
    const char* price;
  } cases[] = {{86, "101"}, {163, "24"}, {171, "16"}};
  int sold = 0;
  for (const Case& c : cases) {
    // DoProgress adds to what was delivered before, so it is given the difference between cases:
    // 86, then 77, then 8.
    currency->DoProgress(c.sold - sold);
    sold = c.sold;
    currency->UseGolds(0);  // a refresh, as any sale brings
    Frames(2);
    EXPECT_EQ(hud->gatePrice->text, c.price) << "the open panel follows the sales, at " << c.sold;
  }
  // Charged at the price now on the panel: 100 - 16 = 84.
  hud->OnClickPayGate();
  EXPECT_TRUE(gate->Exploded());
  EXPECT_EQ(currency->Golds(), 84) << "the last unit's price, not the gate's alone";
}

TEST_F(Hud, UnlockingNeedsTheWholePrice) {
  Begin(149);
  auto* station = scene().CreateObject("Shop")->AddComponent<Station>();
  station->unlockPrice = 150;
  station->unlockTitle = "Robot Yard";
  station->unlockDesctiption = "Robots sweep for you";
  // The last argument tells arriving (true) from leaving (false). Unlike the gate panels, this one
  // sends the rest of the HUD out.
  EventManager::instance->EnterUnlockStation(game::StationMode::Shop, station, true);
  EXPECT_TRUE(Shown("HUD/Unlock"));
  EXPECT_TRUE(Out());
  EXPECT_EQ(hud->unlockStationPrice->text, "150");
  EXPECT_EQ(hud->unclockStationTitle->text, "Robot Yard");
  EXPECT_EQ(hud->unlockStationDescription->text, "Robots sweep for you");
  EXPECT_EQ(hud->unlockStationPrice->fontStyle, FontStyle::Strikethrough);

  hud->OnUnlockStation();
  EXPECT_EQ(currency->Golds(), 149) << "one gold short: nothing happens";
  EXPECT_EQ(prefs.GetInt("StationUnlocked"), 0);
  EXPECT_TRUE(Shown("HUD/Unlock"));

  // Brings the gold to exactly 150. The player has not left and come back, so the click itself
  // must weigh the gold afresh, not rely on what was found on arrival.
  currency->AddGold();
  hud->OnUnlockStation();
  hud->OnUnlockStation();
  EXPECT_EQ(currency->Golds(), 0) << "bought once";
  EXPECT_EQ(prefs.GetInt("StationUnlocked"), 1);
  EXPECT_FALSE(Shown("HUD/Unlock"));
  EXPECT_FALSE(Out());

  // The player walks off after buying, so a leave arrives for a panel that is already closed; it
  // must stay closed.
  EventManager::instance->EnterUnlockStation(game::StationMode::Shop, station, false);
  EXPECT_FALSE(Shown("HUD/Unlock"));
}

TEST_F(Hud, StationsOpenTheirPanelsAndOut) {
  Begin();
  auto* upgrade = scene().CreateObject("Upgrade")->AddComponent<Station>();
  upgrade->mode = game::StationMode::Upgrade;
  auto* idle = scene().CreateObject("Idle")->AddComponent<Station>();
  idle->mode = game::StationMode::Idle;
  auto* collecter = scene().CreateObject("Collecter")->AddComponent<Station>();

  EventManager::OnStationPosition({0, 0, 0}, true, upgrade);
  EXPECT_TRUE(Shown("HUD/Upgrade"));
  EXPECT_TRUE(Out());
  EventManager::OnStationPosition({0, 0, 0}, false, upgrade);
  EXPECT_FALSE(Shown("HUD/Upgrade"));
  EXPECT_FALSE(Out());

  EventManager::OnStationPosition({0, 0, 0}, true, idle);
  EXPECT_TRUE(Shown("HUD/Idle"));
  EXPECT_EQ(hud->CurrentStation(), idle);
  // No leave came for the idle machine, so its panel is still open. The newcomer becomes the
  // current station without opening or closing anything.
  EventManager::OnStationPosition({0, 0, 0}, true, collecter);
  EXPECT_EQ(hud->CurrentStation(), collecter);
  EXPECT_TRUE(Shown("HUD/Idle")) << "other stations leave the panels alone";
}

TEST_F(Hud, ProgressSuccessAndTheTargetGate) {
  Begin();
  currency->SetTotal(40);
  // 10 of 40 is a quarter, shown both as text and as the bar's fill.
  currency->DoProgress(10);
  hud->ShowProgress();
  EXPECT_EQ(hud->info->text, "10 / 40");
  EXPECT_FLOAT_EQ(hud->needBar->fillAmount, 0.25f);

  auto* way = scene().CreateObject("Way")->AddComponent<GateSystem>();
  EventManager::OnExplodeGate(way);
  EXPECT_TRUE(Shown("HUD/Present")) << "only a target gate hands over to the stars";
  auto* target = scene().CreateObject("Target")->AddComponent<GateSystem>();
  target->targetMode = true;
  EventManager::OnReachLevelTarget(target);
  // A finished count ("172 / 172") reads as done: bright, not the red of an error.
  const eng::Color done = hud->info->color;
  // Red has little green in it, so the lower of the two channels must be high: pure red gives 0
  // and fails, while white or yellow passes.
  EXPECT_GT(std::min(done.r, done.g), 0.75f) << "bright, not red";
  // The usual luminance weights, in which green counts most and blue least.
  EXPECT_GT(0.2126f * done.r + 0.7152f * done.g + 0.0722f * done.b, 0.6f) << "reads over the dark band";
  EventManager::OnExplodeGate(target);
  EXPECT_TRUE(Shown("HUD/Present")) << "without a build area nothing would fill the stars";
  EXPECT_FALSE(Shown("HUD/StarsPanel"));
  // The build area appears after the HUD has started and after the target gate has already been
  // reported once. The HUD must therefore look for it when the gate opens, and the earlier report
  // must not have used up the handover.
  scene().CreateObject("BuildArea")->AddComponent<CreateSystem::CreateManager>();
  EventManager::OnExplodeGate(target);
  EXPECT_FALSE(Shown("HUD/Present"));
  EXPECT_TRUE(Shown("HUD/StarsPanel"));

  // The flag has to follow the container both ways, or the home button would go on signalling a
  // full tank after it was emptied.
  EventManager::OnCountainerFull(true);
  EXPECT_TRUE(hud->homeButtonAnimator->GetBool("Full"));
  EventManager::OnCountainerFull(false);
  EXPECT_FALSE(hud->homeButtonAnimator->GetBool("Full"));

  EventManager::OnSuccess();
  EXPECT_TRUE(Shown("HUD/Success"));
  EXPECT_TRUE(Out());
}

TEST_F(Hud, TheHandHintWaitsForAPlayerWhoHasNotMoved) {
  GameObject* body = scene().CreateObject("Player");
  body->AddComponent<PlayerSystem::Player>();
  Begin();
  Frames(2 * kFramesPerSecond);
  // A shift of 0.4 still counts as not having moved, while 0.6 further down does count; the limit
  // lies between the two.
  body->transform().SetPosition({0.4f, 0, 0});
  // Stops 4 frames short of 5 seconds, 2 s + 3 s less 4 frames, so that the hint is pinned from
  // both sides: absent here, shown 4 frames later.
  Frames(3 * kFramesPerSecond - 4);
  EXPECT_FALSE(Shown("HUD/Hand"));
  Frames(4);
  EXPECT_TRUE(Shown("HUD/Hand")) << "5 seconds in, 0.4 units from the start";
  Frames(kFramesPerSecond);
  EXPECT_TRUE(Shown("HUD/Hand"));
  body->transform().SetPosition({0.6f, 0, 0});
  Frame();
  EXPECT_FALSE(Shown("HUD/Hand"));
  // Back on the starting spot the distance is 0 again, so a hint that went by distance alone would
  // return.
  body->transform().SetPosition({0, 0, 0});
  Frames(kFramesPerSecond);
  EXPECT_FALSE(Shown("HUD/Hand")) << "it never comes back";
}

TEST_F(Hud, HomeFadesOutAndInAroundTheTrip) {
  GameObject* body = scene().CreateObject("Player");
  body->AddComponent<PlayerSystem::Player>();
  body->transform().SetPosition({0, 0, 0});
  Begin();
  // Transparent, but with a tint of its own: the fade may change the alpha and has to leave the
  // colour as it was, which the last check reads from the red channel.
  hud->loading->color = {0.1f, 0.2f, 0.3f, 0};
  body->transform().SetPosition({7, 0, 3});
  hud->OnClickHome();
  // No frame has run since the click, so the fade takes its first step within the click itself.
  EXPECT_GT(hud->loading->color.a, 0);
  Frames(12);  // 0.2 s at 1/64 s: the screen is covered
  EXPECT_FLOAT_EQ(hud->loading->color.a, 1);
  // The move comes a frame after full cover, so the jump from x 7 back to 0 is never seen. The 14
  // frames after it clear the screen again.
  Frame();
  EXPECT_NEAR(body->transform().position().x, 0, 1e-4) << "sent home while covered";
  Frames(14);
  EXPECT_FLOAT_EQ(hud->loading->color.a, 0);
  EXPECT_FLOAT_EQ(hud->loading->color.r, 0.1f);
}

TEST_F(Hud, VibrationToggleFlipsTheSettingAndThePicture) {
  Begin();
  EXPECT_EQ(hud->vibrationButton->sprite, "vibration_on");
  hud->OnClickVibrationToggle();
  // The saved value is inverted: 1 means vibration is off and 0 means it is on, so a save in which
  // nothing was ever switched starts with vibration on.
  EXPECT_EQ(prefs.GetInt("Vibration"), 1);
  EXPECT_EQ(hud->vibrationButton->sprite, "vibration_off");
  hud->OnClickVibrationToggle();
  EXPECT_EQ(prefs.GetInt("Vibration"), 0);
  EXPECT_EQ(hud->vibrationButton->sprite, "vibration_on");
}

TEST_F(Hud, FakeMoneyCountsUpWithoutTokens) {
  Begin(5);
  auto* pool = Pool("GoldTweens");
  hud->goldTweens = pool;
  Frames(8);
  hud->OnClickFakeMoney();
  EXPECT_EQ(currency->Golds(), 105);
  // The HUD's own figure jumps to the truth, 5 + 100 = 105, at once; only the text counts up, and
  // one frame later it has got from 5 to 6.
  EXPECT_EQ(hud->CurrentGold(), 105);
  Frame();
  EXPECT_EQ(Flying(*pool), 0);
  EXPECT_EQ(hud->goldsText->text, "6");
}

TEST_F(Hud, HandlersLeaveTheBusWhenDisabled) {
  Begin();
  // Compared with the count before, not with a fixed number, so other listeners on the same event
  // do not matter.
  const size_t before = EventManager::StarsPresetnChanged.HandlerCount();
  hud->SetEnabled(false);
  EXPECT_EQ(EventManager::StarsPresetnChanged.HandlerCount(), before - 1);
  // A full share would light 4 stars if the HUD were still listening.
  EventManager::OnStarsPresentChanged(1.0f);
  EXPECT_EQ(hud->CollectedStars(), 0);
}

TEST_F(Hud, SuccessReportsTheLevelOnPhonesOnly) {
  auto store = std::make_shared<MemoryReportStore>();
  engine.Provide<ReportStore>(store);
  auto& platform = engine.Provide(std::make_shared<PlatformInfo>());
  auto* analytics = scene().CreateObject("Analytics")->AddComponent<Quillfern::Managers::AnalyticsManager>();
  analytics->Init();
  // Consent is given before the first success, so the empty store below can be put down to the
  // platform alone.
  analytics->GiveConsent();
  Begin(0, 2);
  EventManager::OnSuccess();
  EXPECT_TRUE(store->lines().empty()) << "not a phone";
  platform.isPhone = true;
  // The same HUD and the same level, with just the flag changed: the platform is asked at each
  // success, not remembered from the start.
  EventManager::OnSuccess();
  ASSERT_EQ(store->lines().size(), 1u);
  // The report carries the number of levels done, 2, where the title counts one more.
  EXPECT_NE(store->lines()[0].find(R"("event":"progression_complete","level":2)"), std::string::npos)
      << store->lines()[0];
}

TEST_F(Hud, WithoutServiceManagersSuccessAndTheToggleStillWork) {
  // Set to a phone so that success heads for the reporting step, with no analytics manager in the
  // scene to take the report.
  engine.Provide(std::make_shared<PlatformInfo>()).isPhone = true;
  Begin();
  EventManager::OnSuccess();
  EXPECT_TRUE(Shown("HUD/Success"));
  hud->OnClickVibrationToggle();
  EXPECT_EQ(hud->vibrationButton->sprite, "vibration_off");
}
