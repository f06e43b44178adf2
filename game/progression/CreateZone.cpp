#include "game/progression/CreateZone.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UiBinding.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/Vibration.h"
#include "game/frame/CurrencyManager.h"
#include "game/progression/CreateManager.h"

namespace CreateSystem {

using eng::GameObject;
using eng::Ref;
using eng::Vec3;
using Quillfern::Managers::EventManager;

namespace {
constexpr float kWoodDropRate = 5;      // a scaffold piece drops in a fifth of a second
constexpr float kWoodDropHeight = 2;    // from this far above its place
constexpr float kLayerPause = 0.2f;     // seconds between two layers
constexpr float kTakeDownDelay = 0.3f;  // after the last brick
constexpr float kTakeDownStep = 0.04f;  // per piece

bool PairComplete(const std::vector<Ref<GameObject>>& pair) { return pair.size() >= 2 && pair[0] && pair[1]; }

void Hide(const Ref<GameObject>& object) {
  if (object) object->SetActive(false);
}
}  // namespace

void CreateZone::Fields(eng::FieldList<CreateZone>& f) {
  TIDY_FIELD(f, need, eng::Range(1, kMaxNeed));  // more bricks than an island holds never completes
  TIDY_FIELD(f, needText);
  TIDY_FIELD(f, range);
  TIDY_FIELD(f, mainArt);
  TIDY_FIELD(f, artHead);
  TIDY_FIELD(f, woodsA);
  TIDY_FIELD(f, woodsB);
  TIDY_FIELD(f, explode);
  TIDY_FIELD(f, uiObjects);
  TIDY_FIELD(f, manager);
  TIDY_FIELD(f, collected);
  TIDY_FIELD(f, startPos);
  TIDY_FIELD(f, downPos);
  TIDY_FIELD(f, id);
  TIDY_FIELD(f, canCreate);
  TIDY_FIELD(f, canCollect);
  TIDY_FIELD(f, woodsHeight);
  TIDY_FIELD(f, woodsIndicator);
  TIDY_FIELD(f, woodsAMode);
  TIDY_FIELD(f, currencyManager);
  TIDY_FIELD(f, deleting);
  TIDY_FIELD(f, allwoods);
}

// The limit the scaffold is built up to. CreateWoods asks again before each layer, so when the
// height comes from the art itself, every lift makes room for more layers.
float CreateZone::Height() const {
  if (artHead) return artHead->position().y;
  if (mainArt) return mainArt->position().y;
  return transform().position().y;
}

void CreateZone::Init(CreateManager* owner, int zoneId, game::CurrencyManager* currency) {
  manager = owner;
  id = zoneId;
  currencyManager = currency;
  canCreate = true;
  CheckLevelData();
  if (mainArt) {
    Vec3 art = mainArt->position();
    startPos = art.y;
    downPos = startPos - ((owner ? owner->Height() : 0) + 0.1f);
    art.y = downPos;
    mainArt->SetPosition(art);
  }
  if (scaffold) StartRoutine(CreateWoods());
  ShowNeed();
  StartRoutine(CollectLoop());
  StartRoutine(RestoreBricks());
}

// A zone with missing art or scaffold still takes its bricks and completes; the parts
// that are missing just don't show.
void CreateZone::CheckLevelData() {
  if (need < 1) {
    WarnData("need", "must be at least 1, got " + std::to_string(need) + "; using 1");
    need = 1;
  }
  if (!mainArt) WarnData("mainArt", "is not set; nothing rises");
  if (mainArt && !artHead) WarnData("artHead", "is not set; the art's own height is used");
  scaffold = PairComplete(woodsA) && PairComplete(woodsB) && woodsHeight > 0;
  if (!scaffold) WarnData("woodsA", "woodsA and woodsB need two pieces each and woodsHeight above 0; no scaffold");
}

void CreateZone::ShowNeed() {
  if (needText) needText->SetText(std::to_string(std::max(need - collected, 0)));
}

// Takes at most one brick per kCollectStep. Clearing canCollect only pauses the loop, while
// clearing canCreate ends it.
eng::Routine CreateZone::CollectLoop() {
  while (canCreate) {
    if (canCollect) Collect();
    co_await eng::WaitSeconds(kCollectStep);
  }
}

void CreateZone::Collect() {
  if (!currencyManager || currencyManager->Bricks() < 1) return;
  currencyManager->UseBricks();
  EventManager::OnUseBrick(transform().position());
  collected += 1;
  Save().SaveZoneBricks(engine().activeSceneName(), eng::ObjectPath(gameObject()), collected);
  Grow();
}

// The bricks given on this island before a restart stay in the zone.
eng::Routine CreateZone::RestoreBricks() {
  const int kept = std::min(Save().ZoneBricks(engine().activeSceneName(), eng::ObjectPath(gameObject())), need);
  if (kept <= collected) co_return;
  co_await eng::NextFrame();  // the build's listeners (the HUD, the end gate) have started
  collected = std::max(collected, kept);
  Grow();
}

void CreateZone::Grow() {
  ShowNeed();
  if (collected >= need && canCreate) {
    for (auto& sign : uiObjects) Hide(sign);
    canCreate = false;
    Quillfern::Managers::Vibration::Request(game::ImpactType::Medium);
    if (manager) manager->OnCompleteZone(id);
    StartRoutine(DeleteWoods());
  }
  StopRoutine(collectRoutine);
  collectRoutine = StartRoutine(CollectRoutine());
}

// Reports the new fraction, then lifts the art to its step in a fifth of a second.
eng::Routine CreateZone::CollectRoutine() {
  const float fraction = static_cast<float>(collected) / static_cast<float>(need);
  // Reported ahead of the art check, so a zone without art still counts in the average.
  if (manager) manager->SetPresent(id, fraction);
  if (!mainArt) co_return;
  const Vec3 from = mainArt->position();
  // With downPos -3.1, startPos 2 and one brick of four, the art rises to -1.825.
  const Vec3 to(from.x, eng::Lerp(downPos, startPos, fraction), from.z);
  float timer = 0;
  do {
    timer += time().deltaTime * kRiseRate;
    if (!mainArt) co_return;
    mainArt->SetPosition(eng::Lerp(from, to, timer));
    co_await eng::NextFrame();
  } while (timer < 1);
  // The timer can pass 1 in its last step, so the exact target is written once more.
  if (mainArt) mainArt->SetPosition(to);
}

// Lays A and B layers in turn while the scaffold is below the art's head. Once the
// scaffold comes down it lays no more.
eng::Routine CreateZone::CreateWoods() {
  while (!deleting) {
    // High enough for now; looking again each frame catches both a lift of the art and the
    // take-down.
    if (woodsIndicator >= Height()) {
      co_await eng::NextFrame();
      continue;
    }
    const bool a = woodsAMode;
    // A gets one woodsHeight extra, which puts an A layer and the B layer after it at the same
    // offset from their patterns. From an indicator of 0 with A next and a woodsHeight of 0.5, the
    // offsets run 0.5, 0.5, 1.5, 1.5.
    LayLayer(a ? woodsA : woodsB, woodsIndicator + (a ? woodsHeight : 0.0f));
    woodsIndicator += woodsHeight;
    woodsAMode = !woodsAMode;
    co_await eng::WaitSeconds(kLayerPause);
  }
}

// Needs a list of at least two entries, which holds because CreateWoods starts only after both
// pairs were found complete. The test inside covers a pattern destroyed since then.
void CreateZone::LayLayer(const std::vector<Ref<GameObject>>& pair, float offset) {
  for (int i = 0; i < 2; ++i) {
    if (!pair[i]) continue;
    const eng::Transform& pattern = pair[i]->transform();
    GameObject* wood = gameObject().scene().Instantiate(*pair[i], pattern.position() + eng::vec3::Up * offset,
                                                        pattern.rotation(), &transform());
    wood->SetActive(true);
    StartRoutine(WoodRoutine(wood));
  }
}

eng::Routine CreateZone::WoodRoutine(Ref<GameObject> wood) {
  // The copy was created in its final place, so that place is read before the first move lifts it.
  const Vec3 end = wood->transform().position();
  const Vec3 start = end + eng::vec3::Up * kWoodDropHeight;
  float timer = 0;
  do {
    timer += time().deltaTime * kWoodDropRate;
    if (!wood) co_return;
    wood->transform().SetPosition(eng::Lerp(start, end, timer));
    co_await eng::NextFrame();
  } while (timer < 1);
  if (!wood) co_return;
  // A piece landing after the take-down began goes with the rest.
  if (deleting)
    wood->SetActive(false);
  else
    allwoods.push_back(wood);
}

eng::Routine CreateZone::DeleteWoods() {
  co_await eng::WaitSeconds(kTakeDownDelay);
  if (explode) explode->Play();
  // Raised only after the delay, so a layer may still be laid during those 0.3 s.
  deleting = true;
  // Hides the piece that landed last first; 50 pieces take about 2 s.
  while (!allwoods.empty()) {
    Hide(allwoods.back());
    allwoods.pop_back();
    co_await eng::WaitSeconds(kTakeDownStep);
  }
  // The patterns that the layers were copied from go last, B before A.
  for (auto* pair : {&woodsB, &woodsA})
    for (auto& wood : *pair) {
      Hide(wood);
      co_await eng::WaitSeconds(kTakeDownStep);
    }
}

}  // namespace CreateSystem
