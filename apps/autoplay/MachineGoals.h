// What the bot does about the level's machines: it leaves the pieces they work on to
// them, buys stations at their lock pads once the gold covers them (saving for them
// first), collects the idle machine's stock when there is a good handful, and buys
// the idle machine's upgrades when they pay: capacity when the machine stood full,
// speed when it did not.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace game {
class CurrencyManager;
class Piece;
class Spawner;
class Station;
}  // namespace game

namespace tidy::machines {

// Pieces inside a robot station's working rectangle, or of a spawner a vacuum machine
// swallows from.
struct Reserved {
  std::vector<std::pair<eng::Vec3, eng::Vec3>> rectangles;
  std::vector<const game::Spawner*> fed;
  bool Has(const game::Spawner& spawner, const game::Piece& piece) const;
};
Reserved ReservedForMachines(eng::Scene& scene);

// Gold kept back for the cheapest station still for sale at a pad the bot can reach.
int PadReserve(eng::Scene& scene, const std::function<bool(eng::Vec3)>& reachable);

struct Errand {
  eng::Vec3 point{0};                      // where to stand
  const game::Station* station = nullptr;  // walk round its machine when set
  std::string panel;                       // press only while this shows
  std::string press;
};

class Planner {
 public:
  // The errand of the moment, if any.
  bool Next(eng::Engine& engine, eng::Scene& scene, const game::CurrencyManager& currency, eng::Vec3 at,
            const std::function<bool(eng::Vec3)>& reachable, Errand& errand);

 private:
  bool AtIdleMachine(eng::Engine& engine, eng::Scene& scene, const game::CurrencyManager& currency, eng::Vec3 at,
                     const std::function<bool(eng::Vec3)>& reachable, Errand& errand);
  const void* machine_ = nullptr;  // the idle machine being visited
  bool arrived_ = false;           // the bot has reached its pad on this visit
  bool stoodFull_ = false;         // it was full when the bot arrived
  // A robot leaving the machine's volume stops its hand-over while the bot still
  // stands in it: a stock that stays put this long sends the bot off to step back in.
  int lastStock_ = -1;
  double stockSince_ = 0;
  double retryAt_ = 0;  // the machine is left alone until then
};

}  // namespace tidy::machines
