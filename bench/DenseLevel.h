// Level 1 as the game ships it, but with its meadow laid out more or less densely: the
// scene of the collecting and idle-pieces figures, natively (bench/level_bench.cpp) and
// in the browser (bench/web/LevelBench.cpp) alike.
#pragma once
#include <filesystem>

namespace benchscene {

// The meadow's probe steps about one metre as shipped; this gives some 20,000 pieces.
constexpr float kDenseMeadowStep = 0.095f;
// So coarse a step that the meadow holds a piece or two: the level with next to no pieces.
constexpr float kBareMeadowStep = 1000.0f;

// Writes level 1's scene from the assets folder with the meadow's probe stepping `step`
// metres to `file`, and returns it.
std::filesystem::path WriteLevel1(const std::filesystem::path& assets, float step, const std::filesystem::path& file);

}  // namespace benchscene
