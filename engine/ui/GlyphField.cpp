/*
 * Draws a glyph outline as a distance field, in which 128 is the edge and brighter is inside.
 * Flattener turns the contours into straight segments, NearestDistances finds how far each texel
 * centre lies from them, and a sweep along each row decides whether that centre is inside.
 * Distance and side don't depend on weight, so one pass serves several targets that differ only in
 * thickness. Coordinates are in texels of the glyph's box, with y down.
 */
#include "engine/ui/GlyphField.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Runs from (x0, y0) to (x1, y1); the direction matters, as it gives the sign of a crossing.
struct Segment {
  float x0, y0, x1, y1;
};

// Curves become lines no further than this from them: a field a hundredth of a level
// off the exact curve's.
constexpr float kFlatness = 0.02f;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Keeps the pen (x_, y_) and the start of the current contour between calls. Close must follow the
// last point, or the last contour could stay open.
class Flattener {
 public:
  explicit Flattener(std::vector<Segment>& out) : out_(out) {}

  void Add(const OutlinePoint& p) {
    switch (p.step) {
      case OutlineStep::Move:
        Close();
        startX_ = x_ = p.x, startY_ = y_ = p.y;
        break;
      case OutlineStep::Line:
        LineTo(p.x, p.y);
        break;
      case OutlineStep::Quad: {
        // The farthest a quad strays from its chord. From (0, 0) by control (4, 4) to (8, 0) the
        // length is 8, so bend is 2, the curve's height at its middle.
        const float bend = Length(x_ - 2 * p.cx + p.x, y_ - 2 * p.cy + p.y) / 4;
        const int n = Pieces(bend);
        // A copy, because LineTo moves the pen while the curve still needs its start.
        const float ax = x_, ay = y_;
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / n, u = 1 - t;
          LineTo(u * u * ax + 2 * u * t * p.cx + t * t * p.x, u * u * ay + 2 * u * t * p.cy + t * t * p.y);
        }
        break;
      }
      case OutlineStep::Cubic: {
        // An upper bound for a cubic, from the larger of its two second differences, so it may use
        // more pieces than needed but not fewer.
        const float bend = 0.75f * std::max(Length(x_ - 2 * p.cx + p.cx1, y_ - 2 * p.cy + p.cy1),
                                            Length(p.cx - 2 * p.cx1 + p.x, p.cy - 2 * p.cy1 + p.y));
        const int n = Pieces(bend);
        const float ax = x_, ay = y_;
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / n, u = 1 - t;
          const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          LineTo(a * ax + b * p.cx + c * p.cx1 + d * p.x, a * ay + b * p.cy + c * p.cy1 + d * p.y);
        }
        break;
      }
    }
  }

  // A contour left open is closed, so the winding counts it whole.
  void Close() {
    if (x_ != startX_ || y_ != startY_) LineTo(startX_, startY_);
  }

 private:
  // Cutting a curve into n equal pieces divides its error by n squared, hence the root: a bend of
  // 0.4 gives sqrt(20) = 4.47, so 5 pieces. At least 1, since a straight "curve" has bend 0 and
  // must still reach its end.
  static int Pieces(float bend) { return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / kFlatness))), 1, 64); }

  void LineTo(float x, float y) {
    // Drops segments of no length, which would make DistanceSquared divide by zero.
    if (x != x_ || y != y_) out_.push_back({x_, y_, x, y});
    x_ = x, y_ = y;
  }

  std::vector<Segment>& out_;
  float x_ = 0, y_ = 0, startX_ = 0, startY_ = 0;
};

float DistanceSquared(const Segment& s, float px, float py) {
  const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  // Where the point projects onto the segment, held to its ends: for (0, 0) to (10, 0) and the
  // point (13, 4), t is 1.3, held to 1, and the squared distance is 9 + 16 = 25.
  const float t = std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float ex = s.x0 + t * dx - px, ey = s.y0 + t * dy - py;
  return ex * ex + ey * ey;
}

// Squared distances from each texel centre to the nearest segment, up to reach: only the
// texels around a segment are visited, since the field is flat further out.
std::vector<float> NearestDistances(const std::vector<Segment>& segments, float reach, int w, int h) {
  std::vector<float> nearest(static_cast<size_t>(w) * h, reach * reach);
  for (const Segment& s : segments) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.x0, s.x1) - reach)));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(s.x0, s.x1) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.y0, s.y1) - reach)));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(s.y0, s.y1) + reach)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float& d = nearest[static_cast<size_t>(y) * w + x];
        // Compares squares, so the root is taken once per texel, later.
        d = std::min(d, DistanceSquared(s, x + 0.5f, y + 0.5f));
      }
  }
  return nearest;
}

}  // namespace

// Writes all w by h texels of every target, whose pixels must have room for h rows that lie stride
// apart.
void DrawGlyphField(std::span<const OutlinePoint> outline, float spread, std::span<const FieldTarget> targets,
                    int stride, int w, int h) {
  std::vector<Segment> segments;
  Flattener flat(segments);
  for (const OutlinePoint& p : outline) flat.Add(p);
  flat.Close();
  const float perTexel = 128 / spread;
  float thickest = 0;
  for (const FieldTarget& t : targets) thickest = std::max(thickest, t.weight);
  // Far enough that an outside texel left at the starting distance comes out as 0 even for the
  // thickest target.
  const std::vector<float> nearest = NearestDistances(segments, spread + 1 + thickest, w, h);
  std::vector<std::pair<float, int>> crossings;
  for (int y = 0; y < h; ++y) {
    // Where the row through the texel centres crosses the outline, and which way.
    const float cy = y + 0.5f;
    crossings.clear();
    for (const Segment& s : segments) {
      // Counting just one end as on the row makes a contour passing through a vertex there cross
      // once, not twice. It also skips level segments, which would divide by zero below.
      if ((s.y0 <= cy) == (s.y1 <= cy)) continue;
      crossings.emplace_back(s.x0 + (cy - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0), s.y1 > s.y0 ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    size_t next = 0;
    int winding = 0;
    for (int x = 0; x < w; ++x) {
      // next and winding carry over from texel to texel, so the sorted crossings are walked once
      // per row.
      for (const float cx = x + 0.5f; next < crossings.size() && crossings[next].first < cx; ++next)
        winding += crossings[next].second;
      const float d = std::sqrt(nearest[static_cast<size_t>(y) * w + x]);
      for (const FieldTarget& t : targets) {
        // Any winding but 0 is inside, so overlapping contours of one direction stay filled, and a
        // hole must run the other way. With spread 8 a texel is worth 16 levels: 2 texels inside
        // gives 160, and a weight of 0.5 lifts that to 168.
        const float value = 128 + perTexel * ((winding != 0 ? d : -d) + t.weight);
        t.pixels[static_cast<size_t>(y) * stride + x] = static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
      }
    }
  }
}

}  // namespace eng
