/*
 * Keeps each piece's entry in the list of one cell, while the piece's own slot records the cell
 * and index, so removal and refiling need no search. Put and Take are the only places that change
 * both sides, and they must agree for Contains to recognise a piece. Near gathers entries from the
 * cells under the circle, adds the loose ones from the last cell and sorts them back into order.
 * Entries hold raw pointers, so a piece has to be removed before it is destroyed.
 */
#include "game/pieces/PieceGrid.h"

#include <algorithm>
#include <cmath>

#include "game/pieces/Piece.h"

namespace game {

namespace {
constexpr float kCellSize = 1;  // a squash's reach; a vacuum's reach is a few cells
constexpr int kMaxSide = 256;   // cells along a side; larger rectangles get larger cells

eng::Vec2 Ground(eng::Vec3 p) { return {p.x, p.z}; }
}  // namespace

void PieceGrid::Reset(eng::Vec2 min, eng::Vec2 max) {
  const eng::Vec2 size = glm::max(max - min, eng::Vec2(0));
  // A 300 by 40 rectangle gets cells of 300 / 256, about 1.17, which makes 256 columns and 35
  // rows. Reversed corners count as size 0 and give a single cell.
  cellSize = std::max({kCellSize, size.x / kMaxSide, size.y / kMaxSide});
  origin = min;
  columns = std::clamp(static_cast<int>(std::ceil(size.x / cellSize)), 1, kMaxSide);
  rows = std::clamp(static_cast<int>(std::ceil(size.y / cellSize)), 1, kMaxSide);
  // One list more than the rectangle needs: the last is for loose pieces.
  cells.assign(static_cast<size_t>(columns * rows) + 1, {});
  count = 0;
}

void PieceGrid::Clear() {
  // The pieces' slots keep their old values; Contains rejects them by checking the list itself.
  for (auto& cell : cells) cell.clear();
  count = 0;
}

// Clamped before the cast: a piece far outside (or at a NaN) lands in a border cell.
int PieceGrid::Column(float x) const {
  const float c = std::floor((x - origin.x) / cellSize);
  return c >= 0 ? static_cast<int>(std::min(c, static_cast<float>(columns - 1))) : 0;
}

int PieceGrid::Row(float z) const {
  const float r = std::floor((z - origin.y) / cellSize);
  return r >= 0 ? static_cast<int>(std::min(r, static_cast<float>(rows - 1))) : 0;
}

void PieceGrid::Put(const Entry& entry, int cell) {
  auto& list = cells[static_cast<size_t>(cell)];
  entry.piece->GridSlot().cell = cell;
  // Read before the push, when the size is still the index the entry will get.
  entry.piece->GridSlot().index = static_cast<int>(list.size());
  list.push_back(entry);
}

// Out of its cell: the cell's last entry moves into its place.
PieceGrid::Entry PieceGrid::Take(Piece& piece) {
  PieceGridSlot& slot = piece.GridSlot();
  auto& list = cells[static_cast<size_t>(slot.cell)];
  const Entry entry = list[static_cast<size_t>(slot.index)];
  list[static_cast<size_t>(slot.index)] = list.back();
  // If the piece was itself the last entry, this writes its own index back, so the slot is reset
  // only afterwards.
  list[static_cast<size_t>(slot.index)].piece->GridSlot().index = slot.index;
  list.pop_back();
  slot.cell = slot.index = -1;
  return entry;
}

void PieceGrid::Add(Piece& piece, uint32_t order) {
  if (Contains(piece)) return;
  const Entry entry{Ground(piece.transform().position()), order, &piece};
  // The spawner searches its list by the slot's copy; Near sorts by the entry's.
  piece.GridSlot().order = order;
  Put(entry, piece.HasBody() ? Loose() : CellOf(entry.at));
  ++count;
}

void PieceGrid::Remove(Piece& piece) {
  if (!Contains(piece)) return;
  Take(piece);
  --count;
}

void PieceGrid::Move(Piece& piece) {
  if (!Contains(piece) || piece.GridSlot().cell == Loose()) return;
  const eng::Vec2 at = Ground(piece.transform().position());
  const int cell = CellOf(at);
  if (cell == piece.GridSlot().cell) {
    // Near tests this stored position and not the transform, so it is refreshed even within the
    // same cell.
    cells[static_cast<size_t>(cell)][static_cast<size_t>(piece.GridSlot().index)].at = at;
    return;
  }
  Entry entry = Take(piece);
  entry.at = at;
  Put(entry, cell);
}

bool PieceGrid::Contains(const Piece& piece) const {
  const PieceGridSlot& slot = const_cast<Piece&>(piece).GridSlot();
  if (slot.cell < 0 || slot.cell >= static_cast<int>(cells.size())) return false;
  const auto& list = cells[static_cast<size_t>(slot.cell)];
  // A stale slot may point at a place now held by another piece, so the pointer decides.
  return slot.index >= 0 && slot.index < static_cast<int>(list.size()) &&
         list[static_cast<size_t>(slot.index)].piece == &piece;
}

void PieceGrid::Near(eng::Vec3 center, float radius, std::vector<Piece*>& out) const {
  // Scratch shared by all queries on this grid, so two must not run at once.
  found.clear();
  const auto& loose = cells.back();
  found.insert(found.end(), loose.begin(), loose.end());
  if (radius > 0) {
    const eng::Vec2 c = Ground(center);
    // Clamped as in filing, so a circle beyond the rectangle still reaches the border cells. With
    // origin 0 and cells of 1, x = 5.5 and radius 1 cover columns 4 to 6.
    const int x0 = Column(c.x - radius), x1 = Column(c.x + radius);
    const int z0 = Row(c.y - radius), z1 = Row(c.y + radius);
    // Squared distances a hair generous, so rounding never drops a piece on the rim.
    const float reach = radius * radius * 1.0001f + 1e-4f;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        for (const Entry& e : cells[static_cast<size_t>(z * columns + x)]) {
          const eng::Vec2 d = e.at - c;
          if (glm::dot(d, d) <= reach) found.push_back(e);
        }
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  for (const Entry& e : found) out.push_back(e.piece);
}

}  // namespace game
