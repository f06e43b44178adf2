// The settings asset shared by the levels: gold per coin, the trash regrow delay, the
// upgrade parameters and the price of land tiles. A parameter's level is read from the save data on every
// call, so a purchase changes every derived value at once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveSystem.h"

namespace eng {
class Random;
}

namespace Quillfern::Utilities {

// One upgradeable parameter: its price and amount over its upgrade level.
struct Parameters {
  std::string name;
  game::ParameterMode mode = game::ParameterMode::Capacity;
  int maxLevel = 20;
  eng::Curve price;
  eng::Curve amount;

  static void Fields(eng::FieldList<Parameters>& f);

  const std::string& Name() const { return name; }
  int MaxLevel() const { return maxLevel; }
  bool Compare(game::ParameterMode other) const { return mode == other; }

  // Amounts and prices at the saved level; int forms drop the fraction.
  int Amount(const SaveSystem& save) const;
  float AmountFloat(const SaveSystem& save) const;
  int NextAmountStep(const SaveSystem& save) const;
  float NextAmountStepFloat(const SaveSystem& save) const;
  // The curve read backwards, for parameters that shrink when upgraded.
  float AmountFloatNegative(const SaveSystem& save) const;
  int Price(const SaveSystem& save) const;
  // Past the top level.
  bool ReachedMaxLevel(const SaveSystem& save) const;
  // At the top level or past it: the curves end here, so a further purchase would
  // take gold for nothing and is not offered.
  bool AtMaxLevel(const SaveSystem& save) const;

 private:
  float Level(const SaveSystem& save) const { return save.GetParameterLevel(mode); }
};

struct GameSettings {
  int goldsPerCoin = 10;
  eng::Vec2 growTrashDelay{40, 50};
  std::vector<Parameters> parameters;
  // Paying a target gate costs its price plus this much gold per unit of the need still
  // missing: ten times what the unit sells for, so paying never beats tidying and only
  // the last stretch comes cheap.
  float gateGoldPerMissingUnit = 1;
  eng::Curve landPrice;  // gold for a land tile over the tiles laid before it; empty: free

  static void Fields(eng::FieldList<GameSettings>& f);

  int GoldsPerCoin() const { return goldsPerCoin; }
  // A new draw from [min, max] on every call.
  float GrowTrashDelay(eng::Random& random) const;
  // The first parameter of the mode, or nullptr when the asset has none.
  const Parameters* Parameter(game::ParameterMode mode) const;
  // The lowest price at the upgrade station (capacity, power, range) below the top
  // level; -1 when nothing is left to buy there.
  int CheapestPlayerUpgrade(const SaveSystem& save) const;
  // What a target gate of this price costs with `delivered` of `need` units sold.
  int GatePayNowPrice(int price, int need, int delivered) const;
  // Gold for the next land tile when tilesLaid are down; never below 0.
  int LandPrice(int tilesLaid) const;
};

// Whoever holds the level's settings asset: the game manager, in a folder above.
class SettingsHolder {
 public:
  virtual Utilities::GameSettings* GameSettings() const = 0;

 protected:
  ~SettingsHolder() = default;
};

}  // namespace Quillfern::Utilities
