// Fills a rectangle of the level's ground with pieces when the level starts. A probe
// sweeps the rectangle row by row in small random steps, a few dozen a frame; wherever
// it touches nothing but ground it places a copy of one of the templates with a random
// size and heading. The spawner then holds the pieces that can still be collected;
// collectors take them out of the list.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/pieces/PieceGrid.h"

namespace game {

class Piece;
class SpawnBrush;

class Spawner : public eng::Component {
 public:
  static void Fields(eng::FieldList<Spawner>& f);

  void Start() override;
  void OnDestroy() override;

  bool Optional() const { return optional; }
  bool Creating() const { return creating; }
  int Level() const { return level; }
  // The live list: collectors remove what they take, best through Take. Pieces are
  // children of the spawner; one that is removed leaves the list by itself. A list
  // changed directly still works: the next query files every piece again.
  std::vector<Piece*>& Pieces() { return pieces; }
  const std::vector<Piece*>& Pieces() const { return pieces; }

  // The pieces of the list that may lie within radius of center (y ignored), in list
  // order, appended to out; callers test the exact distance. A few cells are looked
  // at, not the whole list.
  void Near(eng::Vec3 center, float radius, std::vector<Piece*>& out);
  // The piece of the list still to be collected nearest to point (in space, y counted)
  // and its distance, the first in list order among equals; null when there is none. Looks at the cells
  // round the point, widening until it finds one, not the whole list.
  Piece* Nearest(eng::Vec3 point, float& distance);
  // Puts a piece at the end of the list.
  void Add(Piece& piece);
  // Takes a piece out of the list; returns the one that moved into its place, if any.
  Piece* Take(Piece& piece);
  bool Holds(Piece& piece);
  // Files a piece again after it moved; its own reactions tell the spawner.
  void Moved(Piece& piece) { grid.Move(piece); }
  const std::string& Infobar() const { return infobar; }

  // Whether point lies within the rectangle grown by range on each side (y ignored).
  bool PlayerIsInside(eng::Vec3 point, float range) const;
  void OnCollect(Piece* piece) {}

  eng::Routine CreateCrowdRoutine();

 private:
  // One probe step: places a piece if the probe may, and returns its load units.
  int PlaceAtProbe(int step);
  Piece* PickSample();
  bool ReadyToLayOut();
  void ReportTotal(int total);
  void ShapeGrid();
  void KeepGridInStep();

  // Level data.
  bool optional = false;
  int level = 0;
  float objectsY = 0.05f;
  float spaceFixed = 0.2f;
  float spaceRandom = 0.2f;
  float sizeRandomMin = 1;
  float sizeRandom = 2;
  eng::Vec2 rotationRandom{0, 360};
  int amount = 30;
  eng::Ref<eng::Transform> spawnCornerStart;
  eng::Ref<eng::Transform> spawnCornerEnd;
  eng::Ref<SpawnBrush> brush;
  std::vector<eng::Ref<Piece>> pieceSample;
  std::string infobar;

  std::vector<Piece*> pieces;
  bool creating = false;
  PieceGrid grid;              // the same pieces as the list, by where they lie
  std::vector<Piece*> nearby;  // a query's scratch
  bool gridShaped = false;
};

}  // namespace game
