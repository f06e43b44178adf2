/*
 * Pins the conventions other code builds on: which way rotations turn and in what order, what
 * clamps, and which range ends are inclusive. The maths tests compare vectors within a tolerance
 * through one helper, and rotations by the angle between them. Curve and gradient tests evaluate
 * between keys and beyond them, and the random test runs two equally seeded generators in step.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Random.h"

using namespace eng;

static void ExpectVec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // Yaw 90 turns forward onto right; pitch 90 turns forward down.
  ExpectVec(Euler(0, 90, 0) * vec3::Forward, vec3::Right);
  ExpectVec(Euler(90, 0, 0) * vec3::Forward, Vec3(0, -1, 0));
  // Z first: roll moves right onto up, then yaw carries it along.
  ExpectVec(Euler(0, 90, 90) * vec3::Right, vec3::Up);
  // Compared as rotations, not as angle triples, because different triples can describe the same
  // rotation.
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(80, 200, 5), Vec3(300, 45, 170)}) {
    Quat q = Euler(e);
    Quat back = Euler(EulerAngles(q));
    EXPECT_LT(Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Math, LookRotationAlignsForward) {
  ExpectVec(LookRotation(Vec3(1, 0, 1)) * vec3::Forward, Normalized(Vec3(1, 0, 1)));
  EXPECT_LT(Angle(LookRotation(Vec3(0)), Identity()), 1e-3f) << "zero forward: no rotation";
  ExpectVec(LookRotation(vec3::Up) * vec3::Forward, vec3::Up);  // parallel to up: shortest arc
  ExpectVec(LookRotation(-vec3::Forward) * vec3::Forward, -vec3::Forward);
}

TEST(Math, InterpolationsClampAndMoveTowardsNeverOvershoots) {
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
  // A negative step moves away from the target: from 0 towards 1 by -0.5 gives -0.5.
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, -0.5f), -0.5f);
  ExpectVec(MoveTowards(Vec3(0), Vec3(3, 0, 0), 1.0f), Vec3(1, 0, 0));
  ExpectVec(MoveTowards(Vec3(0), Vec3(3, 0, 0), 9.0f), Vec3(3, 0, 0));
  EXPECT_TRUE(Approximately(Vec3(1, 1, 1), Vec3(1, 1, 1 + 5e-6f)));
  EXPECT_FALSE(Approximately(Vec3(1, 1, 1), Vec3(1, 1, 1.001f)));
}

TEST(Curve, HermiteBetweenKeysAndEndValuesOutside) {
  Curve c({{0, 0, 0, 0}, {1, 10, 0, 0}, {2, 4, 2, 2}});
  struct Case {
    float t, v;
  } cases[] = {{-1, 0}, {0, 0}, {0.5f, 5}, {1, 10}, {3, 4}};
  // Flat tangents make the midpoint of 0 and 10 exactly 5; times -1 and 3 hold the end values 0
  // and 4.
  for (auto [t, v] : cases) EXPECT_NEAR(c.Evaluate(t), v, 1e-4f) << t;
  // With tangents: h10 and h11 terms, dt = 1, s = 0.5: 0.5*10 + 0.125*0 + 0.5*4 - 0.125*2
  EXPECT_NEAR(c.Evaluate(1.5f), 6.75f, 1e-4f);
  EXPECT_NEAR(Curve::Linear(0, 1, 2, 5).Evaluate(1), 3, 1e-5f);
  EXPECT_EQ(Curve().Evaluate(1), 0);
}

TEST(Gradient, BlendsColourAndAlphaKeys) {
  // Colour and alpha have separate key lists, so alpha falls from 1 to 0 while red turns blue.
  Gradient g({{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}}, {{0, 1}, {1, 0}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(g.Evaluate(2).b, 1);
}

TEST(Random, RangesAndSeeds) {
  Random a(42), b(42);
  bool sawLow = false;
  for (int i = 0; i < 10000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_EQ(v, b.Range(0, 3));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    sawLow |= v == 0;
    float f = a.Range(-2.0f, 2.0f);
    // The result is dropped, but b must draw as often as a, or the next integer comparison would
    // be out of step.
    b.Range(-2.0f, 2.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives its lower bound, though the upper bound is otherwise excluded.
  EXPECT_EQ(a.Range(5, 5), 5);
}
