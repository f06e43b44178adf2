/*
 * Turns the settings asset's curves into prices and amounts. Parameters evaluates its curves at
 * the level found in the save data, and GameSettings searches its parameters by mode and adds the
 * rules for land, gates and the cheapest upgrade. Nothing is cached, so results follow the save
 * data and the asset as they stand at the call.
 */
#include "game/core/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace Quillfern::Utilities {

void Parameters::Fields(eng::FieldList<Parameters>& f) {
  TIDY_FIELD(f, name);
  TIDY_FIELD(f, mode);
  TIDY_FIELD(f, maxLevel);
  TIDY_FIELD(f, price);
  TIDY_FIELD(f, amount);
}

int Parameters::Amount(const SaveSystem& save) const { return static_cast<int>(AmountFloat(save)); }

float Parameters::AmountFloat(const SaveSystem& save) const { return amount.Evaluate(Level(save)); }

int Parameters::NextAmountStep(const SaveSystem& save) const {
  // Both ends are cut to whole numbers before subtracting, so Amount plus this step is exactly the
  // next level's Amount. From 2.6 to 3.4 the step is 1, while the float form gives 0.8.
  return static_cast<int>(amount.Evaluate(Level(save) + 1)) - Amount(save);
}

float Parameters::NextAmountStepFloat(const SaveSystem& save) const {
  const float level = Level(save);
  return amount.Evaluate(level + 1) - amount.Evaluate(level);
}

float Parameters::AmountFloatNegative(const SaveSystem& save) const {
  // With maxLevel 20, level 3 reads the curve at 17 and level 20 reads it at 0.
  return amount.Evaluate(static_cast<float>(maxLevel) - Level(save));
}

int Parameters::Price(const SaveSystem& save) const { return static_cast<int>(price.Evaluate(Level(save))); }

bool Parameters::ReachedMaxLevel(const SaveSystem& save) const { return Level(save) > static_cast<float>(maxLevel); }

bool Parameters::AtMaxLevel(const SaveSystem& save) const { return Level(save) >= static_cast<float>(maxLevel); }

void GameSettings::Fields(eng::FieldList<GameSettings>& f) {
  TIDY_FIELD(f, goldsPerCoin);
  TIDY_FIELD(f, growTrashDelay);
  TIDY_FIELD(f, parameters);
  TIDY_FIELD(f, gateGoldPerMissingUnit);
  TIDY_FIELD(f, landPrice);
}

int GameSettings::LandPrice(int tilesLaid) const {
  if (landPrice.Empty()) return 0;
  return std::max(0, static_cast<int>(landPrice.Evaluate(static_cast<float>(tilesLaid))));
}

float GameSettings::GrowTrashDelay(eng::Random& random) const {
  return random.Range(growTrashDelay.x, growTrashDelay.y);
}

const Parameters* GameSettings::Parameter(game::ParameterMode mode) const {
  for (const Parameters& p : parameters)
    if (p.Compare(mode)) return &p;
  // Callers have to handle null; a pointer returned above points into the parameters vector and
  // lasts only while that is not resized.
  return nullptr;
}

int GameSettings::CheapestPlayerUpgrade(const SaveSystem& save) const {
  int cheapest = -1;
  for (const Parameters& p : parameters) {
    const bool atStation = p.Compare(game::ParameterMode::Capacity) || p.Compare(game::ParameterMode::ToolPower) ||
                           p.Compare(game::ParameterMode::ToolRange);
    if (!atStation || p.AtMaxLevel(save)) continue;
    const int price = p.Price(save);
    // A negative value means none found yet, so a price of 0 still counts as the cheapest.
    if (cheapest < 0 || price < cheapest) cheapest = price;
  }
  return cheapest;
}

int GameSettings::GatePayNowPrice(int price, int need, int delivered) const {
  const int missing = std::max(need - delivered, 0);
  // Rounded up, so a fraction of gold is charged as one: price 50, need 10, delivered 4 at 0.25
  // each gives 50 + 2 = 52. Delivering more than needed leaves just the price.
  return price + static_cast<int>(std::ceil(static_cast<double>(missing) * std::max(gateGoldPerMissingUnit, 0.0f)));
}

}  // namespace Quillfern::Utilities
