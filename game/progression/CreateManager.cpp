/*
 * Collects the scene's zones at start and gives each its index as id, which is also its slot in
 * presents. Zones then report back along two separate paths: a completion count that triggers the
 * show, and fractions that are averaged and broadcast.
 */
#include "game/progression/CreateManager.h"

#include "engine/core/Engine.h"
#include "game/core/EventManager.h"
#include "game/frame/CurrencyManager.h"
#include "game/frame/GameManager.h"
#include "game/progression/CreateComplementary.h"
#include "game/progression/CreateZone.h"
#include "game/services/GameSounds.h"

namespace CreateSystem {

using Quillfern::Managers::EventManager;
using Quillfern::Managers::GameManager;

void CreateManager::Fields(eng::FieldList<CreateManager>& f) {
  TIDY_FIELD(f, createZones);
  TIDY_FIELD(f, complementary);
  TIDY_FIELD(f, height);
  TIDY_FIELD(f, testFind);
  TIDY_FIELD(f, currencyManager);
  TIDY_FIELD(f, totalComplete);
  TIDY_FIELD(f, presents);
  TIDY_FIELD(f, totalPresent);
}

void CreateManager::Start() {
  totalComplete = 0;
  eng::Scene& scene = gameObject().scene();
  // The zones found in the scene replace whatever the list held before.
  createZones.clear();
  for (CreateZone* zone : scene.FindObjectsOfType<CreateZone>()) createZones.emplace_back(zone);
  if (!complementary) complementary = scene.FindObjectOfType<CreateComplementary>();
  if (CreateComplementary* show = complementary.get()) {
    const eng::Vec3 at = transform().position();
    show->transform().SetPosition({at.x, height, at.z});
  }
  if (GameManager* game = GameManager::instance.get()) currencyManager = game->CurrencyManager();
  presents.clear();
  for (size_t i = 0; i < createZones.size(); ++i) {
    createZones[i]->Init(this, static_cast<int>(i), currencyManager.get());
    presents.push_back(0);
  }
}

void CreateManager::OnCompleteZone(int) {
  totalComplete += 1;
  game::GameSounds::ZoneCompleted(totalComplete);
  // The last zone calls this before its final fraction reaches SetPresent, so the count decides
  // here, not totalPresent.
  if (totalComplete >= static_cast<int>(createZones.size()) && complementary) complementary->Complete();
}

void CreateManager::SetPresent(int id, float present) {
  // Also keeps the division below from running on an empty list.
  if (id < 0 || id >= static_cast<int>(presents.size())) return;
  presents[id] = present;
  float sum = 0;
  for (float p : presents) sum += p;
  // With four zones at 1, 0.5, 0 and 0 this gives 0.375.
  totalPresent = sum / static_cast<float>(presents.size());
  EventManager::OnStarsPresentChanged(totalPresent);
}

}  // namespace CreateSystem
