#include "game/feedback/PoolTweens.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Phrase.h"
#include "game/pieces/Utilities.h"

namespace game {

using eng::GameObject;
using eng::Ref;
using eng::TextLabel;
using eng::Vec3;

namespace {

// HUD tokens are laid out by their RectTransform, level tokens by their transform.
void Place(GameObject& token, Vec3 position) {
  if (auto* rect = token.GetComponent<eng::RectTransform>())
    rect->SetPivotOnCanvas({position.x, position.y});
  else
    token.transform().SetPosition(position);
}

GameObject& ObjectOf(GameObject& token) { return token; }
GameObject& ObjectOf(TextLabel& label) { return label.gameObject(); }

template <class T>
T* FirstHidden(const std::vector<Ref<T>>& pool) {
  for (const Ref<T>& item : pool)
    if (T* t = item.get(); t && !ObjectOf(*t).activeSelf()) return t;
  return nullptr;
}

}  // namespace

void PoolTweens::Fields(eng::FieldList<PoolTweens>& f) {
  TIDY_FIELD(f, collectSpeed);
  TIDY_FIELD(f, collectSpeedSlow);
  TIDY_FIELD(f, amount, eng::Range(0, 1000));  // copies made at start, two per token
  TIDY_FIELD(f, randomPosStart);
  TIDY_FIELD(f, randomPos);
  TIDY_FIELD(f, rescale);
  TIDY_FIELD(f, tweenSample);
  TIDY_FIELD(f, tweenTextSample);
  TIDY_FIELD(f, popMode);
  TIDY_FIELD(f, fakeDelay);
  TIDY_FIELD(f, fakeTimer);
  TIDY_FIELD(f, tweens);
  TIDY_FIELD(f, texttweens);
  TIDY_FIELD(f, scaleMode);
  TIDY_FIELD(f, scaleCurve);
}

void PoolTweens::CreatePool() {
  eng::Scene& scene = gameObject().scene();
  if (GameObject* sample = tweenSample.get()) {
    for (int i = 0; i < amount; ++i) {
      GameObject* copy = scene.Instantiate(*sample, &transform());
      copy->SetActive(false);
      tweens.emplace_back(copy);
    }
  }
  if (TextLabel* sample = tweenTextSample.get()) {
    for (int i = 0; i < amount; ++i) {
      GameObject* copy = scene.Instantiate(sample->gameObject(), &transform());
      copy->SetActive(false);
      texttweens.emplace_back(copy->GetComponent<TextLabel>());
    }
  }
}

GameObject* PoolTweens::FreeTween() const { return FirstHidden(tweens); }

TextLabel* PoolTweens::FreeText() const { return FirstHidden(texttweens); }

void PoolTweens::ShowPool(Vec3 start, Vec3 end, int count) {
  for (int i = 0; i < count; ++i)
    if (GameObject* token = FreeTween()) StartRoutine(Tween(token, start, end));
}

void PoolTweens::ShowAllPool(Vec3 start, Vec3 end) {
  for (const Ref<GameObject>& token : tweens)
    if (token) StartRoutine(Tween(token, start, end));
}

void PoolTweens::FakeCollect(Vec3 end, Vec3 start) {
  fakeTimer += time().deltaTime;
  if (fakeTimer <= fakeDelay) return;
  fakeTimer = 0;  // the time beyond the delay is dropped
  GameObject* token = FreeTween();
  if (!token) return;
  token->transform().SetLocalScale(rescale);
  StartRoutine(Tween(token, start, end));
}

void PoolTweens::ShowPoolNumber(int level) {
  TextLabel* label = FreeText();
  if (!label) return;
  label->SetText(Phrase(engine(), "number.plus", {{"amount", level + 1}}));
  StartRoutine(RiseNumber(label));
}

// Pops towards a scattered point a fifth of the way (slowing down), then speeds up
// towards the end, fixed when the flight starts.
eng::Routine PoolTweens::Tween(Ref<GameObject> token, Vec3 start, Vec3 end) {
  token->SetActive(true);
  float timer = 0;
  const float speedFast = collectSpeed + random().Value();
  float speed = speedFast;
  const float speedSlow = collectSpeedSlow;
  Vec3 mid = popMode ? start + (end - start) * 0.2f : end;
  start.x += Utilities::Ran(random(), randomPosStart);
  start.y += Utilities::Ran(random(), randomPosStart);
  mid.x += Utilities::Ran(random(), randomPos);
  mid.y += Utilities::Ran(random(), randomPos);

  while (timer < 1) {
    timer += time().deltaTime * speed;
    speed = eng::Lerp(speed, speedSlow, timer);
    if (!token) co_return;
    Place(*token, eng::Lerp(start, mid, timer));
    if (scaleMode) token->transform().SetLocalScale(Vec3(1) * scaleCurve.Evaluate(timer));
    co_await eng::NextFrame();
  }
  if (popMode) {
    timer = 0;
    do {
      timer += time().deltaTime * speed;
      speed = eng::Lerp(speed, speedFast, timer);
      if (!token) co_return;
      Place(*token, eng::Lerp(mid, end, timer));
      co_await eng::NextFrame();
    } while (timer < 1);
  }
  if (token) token->SetActive(false);
}

// Rises 3 units above the pool, following it, in 1 / collectSpeed seconds.
eng::Routine PoolTweens::RiseNumber(Ref<TextLabel> label) {
  label->gameObject().SetActive(true);
  float timer = 0;
  do {
    timer += time().deltaTime * collectSpeed;
    if (!label) co_return;
    eng::Transform& t = label->transform();
    t.SetPosition(transform().position() + Vec3(0, 3, 0) * eng::Clamp01(timer));
    if (scaleMode) t.SetLocalScale(Vec3(1) * scaleCurve.Evaluate(timer));
    co_await eng::NextFrame();
  } while (timer < 1);
  if (label) label->gameObject().SetActive(false);
}

}  // namespace game
