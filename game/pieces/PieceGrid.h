// Files pieces in square cells by where they lie on the ground (x, z), so the pieces
// near a point are found by looking at a few cells instead of every piece of a level.
// A query returns every piece that may lie within the circle, in the order given when
// each was added, and perhaps a few more: callers test the exact distance themselves.
//
// Pieces with a rigid body move on their own, so they are not filed by position but
// kept aside and returned by every query. Any other piece must be refiled (Move) when
// it moves; a piece's own reactions do that.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class Piece;

// Where the grid keeps a piece, held by the piece so that finding and moving it cost
// nothing; a slot the grid no longer matches reads as not filed.
struct PieceGridSlot {
  int cell = -1;
  int index = -1;
  uint32_t order = 0;  // what queries sort by: the place among its spawner's pieces
};

class PieceGrid {
 public:
  // Cells over the rectangle from min to max (x, z); pieces beyond it go to the border
  // cells, so any position may be filed. Empties the grid.
  void Reset(eng::Vec2 min, eng::Vec2 max);
  // Empties the grid, keeping its cells.
  void Clear();

  void Add(Piece& piece, uint32_t order);
  void Remove(Piece& piece);
  // Files the piece again after it moved.
  void Move(Piece& piece);
  bool Contains(const Piece& piece) const;
  size_t Count() const { return count; }

  // Appends to out every filed piece that may lie within radius of center (y ignored),
  // ordered by the order given to Add.
  void Near(eng::Vec3 center, float radius, std::vector<Piece*>& out) const;

 private:
  struct Entry {
    eng::Vec2 at;  // x, z where it was filed
    uint32_t order;
    Piece* piece;
  };

  int Column(float x) const;
  int Row(float z) const;
  int CellOf(eng::Vec2 at) const { return Row(at.y) * columns + Column(at.x); }
  int Loose() const { return static_cast<int>(cells.size()) - 1; }
  void Put(const Entry& entry, int cell);
  Entry Take(Piece& piece);

  eng::Vec2 origin{0};
  float cellSize = 1;
  int columns = 1;
  int rows = 1;
  std::vector<std::vector<Entry>> cells = std::vector<std::vector<Entry>>(2);  // the last holds the loose pieces
  size_t count = 0;
  mutable std::vector<Entry> found;  // a query's scratch
};

}  // namespace game
