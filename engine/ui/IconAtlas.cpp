/*
 * Draws the interface icons into one RGBA8 texture on the CPU. Icons() describes each icon as a
 * stack of coloured layers, bottom first, whose shapes are signed distance functions combined by
 * minimum and maximum. The constructor sizes the texture from that list, has Paint sample the
 * layers at each texel's centre, and records a sprite with the cell's uv. Sprites keep the list's
 * order, and both Find("") and white() return the first, so "white" must stay first in Icons().
 */
#include "engine/ui/IconAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {
namespace {

// Signed distances in cell units: the cell spans [-1, 1], y up; negative is inside.
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// half reaches to the outer edge, corners included: the box is shrunk by r, then its distance is
// reduced by r. With half (0.34, 0.62) and r 0.12, the point (0.34, 0) gives q = (0.12, -0.5) and
// distance 0. Keep r within the smaller half extent.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Distance to the nearest point of the segment, less the radius, so the round ends reach r beyond
// a and b. The two ends must differ, or the projection divides by zero.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Takes the smallest squared distance to an edge and leaves the one square root to the end. The
// sign flips at each edge crossed by a horizontal ray from p, so the points may run either way
// round. It needs at least one point, and neighbouring points must differ.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // One end is tested with >= and the other with <, so a vertex level with p counts for just one
    // of its two edges and the sign stays right.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Ten points alternating between the two radii, starting with a tip at the top. With outer 1 the
// tips span from 1 down to about -0.81; the shift of 0.06 makes that 0.94 to -0.87, nearer the
// middle of the cell.
std::vector<Vec2> StarPoints(float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < 10; ++i) {
    float a = kDeg2Rad * (90 + 36 * i);
    float r = i % 2 ? inner : outer;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
  }
  return v;
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }
// A band centred on the shape's edge, half the width to each side: a circle of radius 0.9 stroked
// 0.1 wide covers radii 0.85 to 0.95.
float Stroke(float d, float width) { return std::abs(d) - width * 0.5f; }

struct Layer {
  std::function<float(Vec2)> shape;
  Color color;
};

struct Icon {
  const char* name;
  std::vector<Layer> layers;
  float border = 0;  // texels
};

const Color kWhite{1, 1, 1, 1};
const Color kOutline{0.18f, 0.2f, 0.24f, 1};

float Phone(Vec2 p) { return Stroke(RoundBox(p, {0, 0}, {0.34f, 0.62f}, 0.12f), 0.09f); }

float Waves(Vec2 p) {
  float a = Stroke(Circle(p, {0, 0}, 0.62f), 0.07f);
  float b = Stroke(Circle(p, {0, 0}, 0.84f), 0.07f);
  // Negative only where |x| > 0.48 and |y| < 0.36, and the maximum below cuts away the rest of the
  // rings. At (0.62, 0) it is -0.14, so the inner ring stays; at (0, 0.62) it is 0.48, so the ring
  // is gone.
  float mask = std::max(0.48f - std::abs(p.x), std::abs(p.y) - 0.36f);  // only the sides
  return std::max(Union(a, b), mask);
}

// A wheel of eight teeth round a hole.
float Gear(Vec2 p) {
  float d = Circle(p, {0, 0}, 0.52f);
  for (int i = 0; i < 8; ++i) {
    const Vec2 dir(std::cos(kDeg2Rad * 45.0f * i), std::sin(kDeg2Rad * 45.0f * i));
    // Each tooth starts at 0.5, inside the disc's 0.52, so no gap opens between them; its round
    // tip reaches 0.86.
    d = Union(d, Capsule(p, dir * 0.5f, dir * 0.74f, 0.12f));
  }
  return Subtract(d, Circle(p, {0, 0}, 0.22f));
}

std::vector<Icon> Icons() {
  std::vector<Icon> icons;
  // The box is larger than the cell, so each texel is fully covered and no edge is softened.
  icons.push_back({"white", {{[](Vec2 p) { return RoundBox(p, {0, 0}, {2, 2}, 0); }, kWhite}}});
  // At 64 texels per unit the corner radius is 38.4 texels and the margin about 1, so the 44-texel
  // border holds the whole curve and nine-slicing stretches only straight edges.
  icons.push_back({"rounded", {{[](Vec2 p) { return RoundBox(p, {0, 0}, {0.985f, 0.985f}, 0.6f); }, kWhite}}, 44});
  icons.push_back({"circle", {{[](Vec2 p) { return Circle(p, {0, 0}, 0.97f); }, kWhite}}});
  icons.push_back({"ring", {{[](Vec2 p) { return Stroke(Circle(p, {0, 0}, 0.9f), 0.1f); }, kWhite}}});
  icons.push_back({"coin",
                   {{[](Vec2 p) {
                       return Circle(p, {0, 0}, 0.95f);
                     },
                     {0.78f, 0.5f, 0.08f, 1}},
                    {[](Vec2 p) {
                       return Circle(p, {0, 0}, 0.78f);
                     },
                     {1.0f, 0.8f, 0.2f, 1}},
                    {[](Vec2 p) {
                       return Stroke(Circle(p, {0, 0}, 0.62f), 0.06f);
                     },
                     {0.88f, 0.62f, 0.12f, 1}},
                    {[](Vec2 p) {
                       return RoundBox(p, {0, 0}, {0.12f, 0.36f}, 0.1f);
                     },
                     {0.88f, 0.62f, 0.12f, 1}},
                    {[](Vec2 p) {
                       return Capsule(p, {-0.45f, 0.2f}, {-0.25f, 0.5f}, 0.06f);
                     },
                     {1, 0.95f, 0.7f, 1}}}});
  // Shared by two layers below: the dark one draws it enlarged, then the grey one draws it at its
  // own size on top.
  auto bag = [](Vec2 p) {
    float body = Union(RoundBox(p, {0, -0.38f}, {0.68f, 0.52f}, 0.4f),
                       Polygon(p, {{-0.5f, -0.1f}, {-0.14f, 0.5f}, {0.14f, 0.5f}, {0.5f, -0.1f}}));
    float ears =
        Union(Capsule(p, {-0.04f, 0.52f}, {-0.34f, 0.82f}, 0.11f), Capsule(p, {0.04f, 0.52f}, {0.34f, 0.82f}, 0.11f));
    return Union(body, ears);
  };
  icons.push_back({"trash",
                   {{[bag](Vec2 p) { return bag(p) - 0.06f; }, kOutline},
                    {bag, {0.4f, 0.5f, 0.58f, 1}},
                    {[](Vec2 p) {
                       return Capsule(p, {-0.17f, 0.47f}, {0.17f, 0.47f}, 0.07f);
                     },
                     {0.55f, 0.82f, 0.35f, 1}},
                    {[](Vec2 p) {
                       return Capsule(p, {-0.42f, -0.55f}, {-0.3f, -0.12f}, 0.06f);
                     },
                     {0.62f, 0.7f, 0.76f, 1}}}});
  icons.push_back({"brick",
                   {{[](Vec2 p) {
                       return RoundBox(p, {0, 0}, {0.92f, 0.55f}, 0.1f);
                     },
                     {0.74f, 0.3f, 0.17f, 1}},
                    {[](Vec2 p) {
                       float h = Capsule(p, {-0.92f, 0}, {0.92f, 0}, 0.035f);
                       float v1 = Capsule(p, {0, 0}, {0, 0.55f}, 0.035f);
                       float v2 = Union(Capsule(p, {-0.45f, -0.55f}, {-0.45f, 0}, 0.035f),
                                        Capsule(p, {0.45f, -0.55f}, {0.45f, 0}, 0.035f));
                       return Union(h, Union(v1, v2));
                     },
                     {0.92f, 0.78f, 0.66f, 1}}}});
  icons.push_back({"star",
                   {{[](Vec2 p) { return Polygon(p, StarPoints(1.0f, 0.45f)); }, {0.9f, 0.55f, 0.05f, 1}},
                    {[](Vec2 p) { return Polygon(p, StarPoints(0.8f, 0.36f)); }, {1.0f, 0.84f, 0.2f, 1}}}});
  icons.push_back({"lock",
                   {{[](Vec2 p) {
                       // Keeps the ring only above y = 0.15. The body painted next reaches up to
                       // 0.17 and hides the cut ends.
                       return std::max(Stroke(Circle(p, {0, 0.2f}, 0.4f), 0.14f), 0.15f - p.y);
                     },
                     {0.68f, 0.7f, 0.74f, 1}},
                    {[](Vec2 p) {
                       return RoundBox(p, {0, -0.35f}, {0.66f, 0.52f}, 0.14f);
                     },
                     {0.96f, 0.72f, 0.18f, 1}},
                    {[](Vec2 p) {
                       return Union(Circle(p, {0, -0.25f}, 0.13f),
                                    Polygon(p, {{-0.07f, -0.3f}, {-0.12f, -0.6f}, {0.12f, -0.6f}, {0.07f, -0.3f}}));
                     },
                     {0.35f, 0.25f, 0.1f, 1}}}});
  icons.push_back({"arrow",
                   {{[](Vec2 p) {
                       return Union(Polygon(p, {{0, 0.95f}, {-0.75f, 0.1f}, {0.75f, 0.1f}}),
                                    RoundBox(p, {0, -0.4f}, {0.26f, 0.56f}, 0.06f));
                     },
                     kWhite}}});
  auto hand = [](Vec2 p) {
    float palm = RoundBox(p, {0.08f, -0.42f}, {0.42f, 0.4f}, 0.2f);
    float index = Capsule(p, {-0.2f, -0.25f}, {-0.2f, 0.72f}, 0.14f);
    float knuckles =
        Union(Capsule(p, {0.06f, -0.15f}, {0.06f, 0.02f}, 0.13f), Capsule(p, {0.3f, -0.18f}, {0.3f, -0.04f}, 0.12f));
    float thumb = Capsule(p, {-0.38f, -0.42f}, {-0.66f, -0.12f}, 0.12f);
    return Union(Union(palm, index), Union(knuckles, thumb));
  };
  icons.push_back({"hand", {{[hand](Vec2 p) { return hand(p) - 0.07f; }, kOutline}, {hand, kWhite}}});
  icons.push_back({"vibration_on", {{[](Vec2 p) { return Union(Phone(p), Waves(p)); }, kWhite}}});
  icons.push_back({"vibration_off",
                   {{[](Vec2 p) {
                       float slash = Capsule(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.07f);
                       // Wider than the slash by 0.09 on each side. The icon has one colour, so
                       // without this clear strip the slash would merge with the phone.
                       float gap = Capsule(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.16f);
                       return Union(Subtract(Phone(p), gap), slash);
                     },
                     kWhite}}});
  icons.push_back({"gear", {{Gear, kWhite}}});
  icons.push_back({"home",
                   {{[](Vec2 p) {
                       float roof = Polygon(p, {{0, 0.9f}, {-0.9f, 0.05f}, {0.9f, 0.05f}});
                       float walls = RoundBox(p, {0, -0.38f}, {0.58f, 0.48f}, 0.06f);
                       float door = RoundBox(p, {0, -0.58f}, {0.17f, 0.3f}, 0.05f);
                       // The door reaches down to -0.88 and the walls to -0.86, so the cut opens
                       // through the bottom edge.
                       return Subtract(Union(roof, walls), door);
                     },
                     kWhite}}});
  return icons;
}

// Paints one icon into its cell: each layer over the ones below, antialiased over about
// one texel from its distance.
void Paint(const Icon& icon, int cellX, int cellY, int atlasWidth, std::vector<uint8_t>& pixels) {
  const float texelsPerUnit = IconAtlas::kCell * 0.5f;
  for (int y = 0; y < IconAtlas::kCell; ++y)
    for (int x = 0; x < IconAtlas::kCell; ++x) {
      // Samples the texel's centre and turns y over: row 0 is the top of the cell, at y = 1 - 0.5
      // / 64.
      Vec2 p((x + 0.5f) / texelsPerUnit - 1, 1 - (y + 0.5f) / texelsPerUnit);
      // Starts from the bottom layer's colour with no alpha, so texels outside the shape keep that
      // colour and filtering across the edge brings in no dark fringe. The icon needs at least one
      // layer.
      Color c = icon.layers.front().color;
      c.a = 0;
      for (const Layer& layer : icon.layers) {
        // Coverage from the distance in texels: 0.5 on the edge, 1 from half a texel inside, 0
        // from half a texel outside.
        float la = std::clamp(0.5f - layer.shape(p) * texelsPerUnit, 0.0f, 1.0f);
        float a = la + c.a * (1 - la);
        // Nothing drawn here yet; going on would divide by zero in mix.
        if (a <= 0) continue;
        // The colour is not premultiplied, hence the division by a. Half coverage over an empty
        // texel gives the layer's full colour with alpha 0.5.
        auto mix = [&](float lc, float dc) { return (lc * la + dc * c.a * (1 - la)) / a; };
        c = {mix(layer.color.r, c.r), mix(layer.color.g, c.g), mix(layer.color.b, c.b), a};
      }
      uint8_t* out = &pixels[4 * ((cellY + y) * atlasWidth + cellX + x)];
      // Reads the channels as four floats in a row, so it relies on Color holding r, g, b, a in
      // that order.
      for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(255 * (&c.r)[i]));
    }
}

}  // namespace

IconAtlas::IconAtlas() {
  std::vector<Icon> icons = Icons();
  // Rounds up, so a part-filled last row gets its space: 15 icons in 4 columns take 4 rows, a 512
  // x 512 texture.
  int rows = (static_cast<int>(icons.size()) + kColumns - 1) / kColumns;
  width_ = kCell * kColumns;
  height_ = kCell * rows;
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  for (size_t i = 0; i < icons.size(); ++i) {
    int cx = kCell * static_cast<int>(i % kColumns), cy = kCell * static_cast<int>(i / kColumns);
    Paint(icons[i], cx, cy, width_, pixels_);
    IconSprite s;
    s.name = icons[i].name;
    // Half a texel in, so filtering never reaches the next cell.
    s.uv = {Vec2((cx + 0.5f) / width_, (cy + 0.5f) / height_),
            Vec2((cx + kCell - 0.5f) / width_, (cy + kCell - 0.5f) / height_)};
    // Only a 2 x 2 texel patch at the cell's centre, far from the neighbouring icons.
    if (s.name == "white")
      s.uv = {Vec2(cx + kCell * 0.5f - 1, cy + kCell * 0.5f - 1) / Vec2(width_, height_),
              Vec2(cx + kCell * 0.5f + 1, cy + kCell * 0.5f + 1) / Vec2(width_, height_)};
    s.borderUv = Vec2(icons[i].border) / Vec2(width_, height_);
    sprites_.push_back(std::move(s));
  }
}

// A linear search by exact name. The result points into sprites_, which no method changes after
// construction.
const IconSprite* IconAtlas::Find(std::string_view name) const {
  if (name.empty()) return &sprites_.front();
  for (const IconSprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace eng
