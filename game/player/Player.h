// The player character's main component. Collecting: each frame it squashes the pieces
// under the character's feet and, while a tool is held and the container has room,
// draws pieces of its kind from the nearby spawners (vacuums them up, plants seeds into
// free spots, or pushes them off the ground). Taken pieces fly into the container as
// copies. Unloading: while the character stands in a collecting station, a routine
// empties the container in paced steps and flies pieces to the station's drop point.
#pragma once
#include <unordered_set>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"
#include "game/player/REF.h"
#include "game/services/GameSounds.h"

namespace PlayerSystem {
class BoatSystem;
}  // namespace PlayerSystem
namespace game {
class CurrencyManager;
class Piece;
class Spawner;

// The station the character stands in, as its trigger contacts (a folder above) see it.
class StationContact {
 public:
  virtual bool InStation() const = 0;
  virtual eng::Vec3 StationPosition() const = 0;
  virtual game::StationMode StationMode() const = 0;

 protected:
  ~StationContact() = default;
};
}  // namespace game
namespace Quillfern::Managers {
class GameManager;
}

namespace PlayerSystem {

class Player : public eng::Component, public game::SuctionSource {
 public:
  static constexpr float kStopVacumeDelay = 2;  // seconds without a pull before the tool is stowed
  static constexpr float kSquashRange = 1;      // spawner rectangles grown by this for the squash
  static constexpr float kVacumeRange = 5;      // and by this for the vacuum
  static constexpr float kFallenHeight = -2;    // a pushed piece below this is cleaned
  static constexpr float kQueryMargin = 0.01f;  // the nearby query is a little wider than the passes

  REF reference;
  game::GameplayMode currentCurrencyMode = game::GameplayMode::Vacume;  // the only kind it takes
  bool vacuming = false;                                                // tool in the hands, slower walk

  static void Fields(eng::FieldList<Player>& f);

  void Start() override;
  void OnDisable() override;
  void Update() override;

  REF& Reference() { return reference; }
  bool Vacuming() const override { return vacuming; }
  bool WithTool() const { return withTool; }
  bool OnBoat() const override { return onBoat; }
  float TankLoad() const override;
  int Seeds() const { return seeds; }
  bool CountainerIsNotFull() const { return reference.CountainerIsNotFull(); }
  // The load in the container counted piece by piece, as the copies arrive.
  int GetTotalSeeds() const;
  const std::vector<eng::Ref<game::Piece>>& Pieces() const { return pieces; }
  size_t TryingCount() const { return tryingList.size(); }
  eng::Vec3 HomePosition() const { return homePosition; }

  // A piece handed over by a machine or the sweeper: it flies into the container.
  void OnCollectFromMachine(game::Piece* piece);

  // Unloading side.
  bool CanUnload() const;
  // Where the station entered last takes its loads.
  eng::Vec3 StationPosition() const;
  void UpgradeCapacity() { RefreshCountainer(); }
  void FeedbackCountainer() { reference.FeedbackCountainer(); }
  void FeedbackTool();
  void ReturnToHome();

  // Event handlers.
  void OnPickTool(game::ToolKind kind, eng::GameObject* from, bool picked);
  void OnEnterBoat(PlayerSystem::BoatSystem* boat);

  // The container's capacity and the tool's range and power, as upgraded.
  int Capacity() const;
  float Range() const;
  float ToolPower() const;

 private:
  // Points of the collecting, in world space.
  eng::Vec3 SpawnPoint() const;
  eng::Vec3 Mid() const;
  eng::Vec3 PlantPoint() const;
  eng::Vec3 VacumePoint() const;
  eng::Vec3 FootPoint() const;

  bool SpawnersReady() const;
  bool CollectsNearby() const;
  // Where the vacuum, or the planting, measures a piece's distance from.
  eng::Vec3 CollectPoint() const;
  void FindNearbyPieces();
  void FindInteractPieces();
  static void InListOrder(std::vector<game::Piece*>& list);
  void ReleaseTrying();
  void FindClosePieces();
  void PushOrSweepAll(game::Spawner& spawner, eng::Vec3 toward);
  // One piece of a vacuum scan (it may leave the spawner's list).
  // toward: where pulled pieces and pushes go from and to (the head).
  void VacumePiece(game::Spawner& spawner, game::Piece& piece, eng::Vec3 from, eng::Vec3 toward, float range,
                   float toolPower, bool& pulled);
  void PlantPiece(game::Spawner& spawner, game::Piece& piece, eng::Vec3 from, float range);
  eng::Ref<game::Piece> TakeForPlanting();
  int SpendOnPlanting(eng::Ref<game::Piece> piece);
  void PushPiece(game::Piece& piece, eng::Vec3 source);
  void TakeFromList(game::Spawner& spawner, game::Piece& piece);
  void Pull(game::Piece& piece, eng::Vec3 toward);
  void LetGoOfTheRest();
  void RefreshCountainer();

  eng::Routine PushRangeLerpRoutine();
  eng::Routine StopingVacume();
  void StartStoppingVacume();
  eng::Routine Collect(eng::Ref<game::Piece> copy, eng::Ref<game::Piece> source, bool fromMachine);
  void StartCollect(game::Piece& piece, bool fromMachine);

  eng::Routine UnloadRoutine();
  void UnloadStep(int count, eng::Vec3 dropPoint);
  eng::Routine UnloadFlight(eng::Ref<game::Piece> piece, eng::Vec3 dropPoint);

  bool withTool = false;
  float pushRangelerper = 0;
  int seeds = 0;        // the load: units collected minus those planted and those sold
  int plantCredit = 0;  // units taken out of the container beyond what was planted
  std::vector<eng::Ref<game::Spawner>> spawners;
  eng::Ref<Quillfern::Managers::GameManager> gameManager;
  eng::Ref<game::CurrencyManager> currencyManager;
  eng::Vec3 homePosition{0};
  eng::Ref<game::StationContact> playerCollider;
  bool onBoat = false;
  eng::RoutineHandle stoppingVacume;
  bool oneTimeTurnOffVacume = false;          // a stop routine runs since the last pull
  std::vector<eng::Ref<game::Piece>> pieces;  // the container's content, the newest last
  // Pieces being pulled without being taken yet: as of the last frame, and as the scan
  // of this frame finds them (the set mirrors that list for lookups).
  std::vector<eng::Ref<game::Piece>> tryingList;
  std::vector<eng::Ref<game::Piece>> pulledList;
  std::unordered_set<const game::Piece*> pulledNow;
  std::unordered_set<const game::Piece*> slidNow;  // moved into a place freed this frame
  // The pieces near the character this frame, one entry per spawner (none where the
  // character is not near the spawner's rectangle).
  struct Nearby {
    game::Spawner* spawner = nullptr;
    std::vector<game::Piece*> pieces;  // in list order
  };
  std::vector<Nearby> nearby;
  std::vector<eng::Ref<game::Piece>> squashed;  // pressed by the foot and not yet recovering
  std::vector<game::Piece*> visit;
  bool reportedDirtMode = false;
};

}  // namespace PlayerSystem
