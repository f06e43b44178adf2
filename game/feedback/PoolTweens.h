// A pool of flying tokens: a fixed set of hidden copies of a token and of a number
// label, made once when the pool starts. A flight takes a free (hidden) token by
// showing it and gives it back by hiding it; nothing is created or removed later.
//
//   pool->ShowPool(start, end, 5);       // up to five tokens fly from start to end
//   pool->FakeCollect(end, start);       // every frame: one token per fakeDelay
//   pool->ShowPoolNumber(level);         // "+<level + 1>" rises above the pool
//
// Positions are in the space the tokens live in: world positions for tokens in the
// level, canvas points (x, y; z unused) for tokens with a RectTransform on a HUD canvas.
// A request that finds no free token or label (or a pool without a template) is
// dropped.
#pragma once
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/TextLabel.h"

namespace game {

class PoolTweens : public eng::Component {
 public:
  float collectSpeed = 5;                  // flight fractions per second
  float collectSpeedSlow = 1;              // the first leg slows down to this
  int amount = 20;                         // tokens, and number labels, in the pool
  float randomPosStart = 0;                // scatter of the start point in x and y
  float randomPos = 2;                     // scatter of the turning point in x and y
  eng::Vec3 rescale{0.02f, 0.01f, 0.02f};  // local scale of a FakeCollect token
  eng::Ref<eng::GameObject> tweenSample;
  eng::Ref<eng::TextLabel> tweenTextSample;
  bool popMode = true;  // two legs; false flies straight to the end
  float fakeDelay = 0.3f;
  float fakeTimer = 0;
  std::vector<eng::Ref<eng::GameObject>> tweens;
  std::vector<eng::Ref<eng::TextLabel>> texttweens;
  bool scaleMode = false;  // the size follows scaleCurve in a token's first leg and a label's rise
  eng::Curve scaleCurve;

  static void Fields(eng::FieldList<PoolTweens>& f);

  void Start() override { CreatePool(); }

  void ShowPool(eng::Vec3 start, eng::Vec3 end, int count);
  // Every token, free or flying.
  void ShowAllPool(eng::Vec3 start, eng::Vec3 end);
  void ShowPoolNumber(int level);
  // Called every frame while the vacuum pulls a resisting piece. End comes first.
  void FakeCollect(eng::Vec3 end, eng::Vec3 start);

  // Free ones are hidden; nullptr when every one is flying.
  eng::GameObject* FreeTween() const;
  eng::TextLabel* FreeText() const;

 private:
  void CreatePool();
  eng::Routine Tween(eng::Ref<eng::GameObject> token, eng::Vec3 start, eng::Vec3 end);
  eng::Routine RiseNumber(eng::Ref<eng::TextLabel> label);
};

}  // namespace game
