#include "game/Game.h"
#include "game/core/CurrencyManager.h"
#include "game/pieces/Piece.h"
#include "game/pieces/SpawnBrush.h"
#include "game/pieces/Spawner.h"

namespace game {
void RegisterPiecesComponents(eng::ComponentRegistry& registry) {
  registry.Register<Piece>("Piece");
  registry.Register<Spawner>("Spawner");
  registry.Register<SpawnBrush>("SpawnBrush");
  // Counts what the spawners lay out; kept with them so each folder lists its own work.
  registry.Register<CurrencyManager>("CurrencyManager");
}
}  // namespace game
