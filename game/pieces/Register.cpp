/*
 * Makes the piece, the spawner and its probe known to the component registry under their class
 * names.
 */
#include "engine/core/Reflect.h"
#include "game/pieces/Piece.h"
#include "game/pieces/SpawnBrush.h"
#include "game/pieces/Spawner.h"

namespace game {
void RegisterPiecesComponents(eng::ComponentRegistry& registry) {
  registry.Register<Piece>("Piece");
  registry.Register<Spawner>("Spawner");
  registry.Register<SpawnBrush>("SpawnBrush");
}
}  // namespace game
