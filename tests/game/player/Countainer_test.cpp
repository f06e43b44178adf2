// The container's display: fill, filler height, full or pulse, and the flash on change.
#include "game/player/Countainer.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "tests/game/player/PlayerWorld.h"

using eng::Color;
using PlayerSystem::Countainer;

namespace {

// Takes the container from the character's references, so the tests drive the display directly
// through SetCountainer.
struct Display : player_test::PlayerWorld {
  Countainer* box = nullptr;
  void SetUp() override {
    Load();
    box = player->reference.countainer.get();
    ASSERT_NE(box, nullptr);
  }
  Color Filler() const { return box->fillerRenderer->material().GetColor("_BaseColor"); }
  float Height() const { return box->scaler->localScale().y; }
};

}  // namespace

// The steps depend on their order, as each is compared with the one before. A rise flashes from
// white and a fall from green, judged by the raw amounts: 12 to 10 flashes green though both show
// full, and -4 to 0 flashes white though both show empty. The size is clamped to 0..1, and a
// maximum of 0 gives 0.
TEST_F(Display, ShowsTheLoadAndFlashesOnlyWhenItChanges) {
  const Color white = Color::White(), green{0, 1, 0, 1};
  struct Step {
    int amount, max;
    float size;
    const char* state;       // of the container's animation, a frame later
    const Color* flashFrom;  // nullptr: no flash
  } steps[] = {
      {5, 10, 0.5f, "Pulse", &white},  {5, 10, 0.5f, "Pulse", nullptr}, {3, 10, 0.3f, "Pulse", &green},
      {12, 10, 1.0f, "Full", &white},  {10, 10, 1.0f, "Full", &green},  {0, 10, 0.0f, "Pulse", &green},
      {-4, 10, 0.0f, "Pulse", &green}, {0, 0, 0.0f, "Pulse", &white},
  };
  for (auto& s : steps) {
    const std::string what = std::to_string(s.amount) + "/" + std::to_string(s.max);
    Run(0.25f);  // earlier flashes settle
    const Color before = Filler();
    // The colour is read straight after this call, before a frame runs, when the flash already
    // stands 40% of the way to the gradient colour.
    box->SetCountainer(s.amount, s.max);
    EXPECT_FLOAT_EQ(box->Size(), s.size) << what;
    EXPECT_FLOAT_EQ(Height(), s.size * 100) << what;
    EXPECT_FLOAT_EQ(box->fillBar[0]->fillAmount, s.size) << what;
    const Color rest = box->fillGradient.Evaluate(s.size);
    if (s.flashFrom)
      EXPECT_EQ(Filler(), eng::Lerp(*s.flashFrom, rest, 0.4f)) << what;
    else
      EXPECT_EQ(Filler(), before) << what;
    Frame();
    EXPECT_EQ(box->anim->currentStateName(), s.state) << what;
    Run(0.25f);
    EXPECT_EQ(Filler(), rest) << what << ": settles on the gradient";
    // The glow is half the brightness of the resting colour.
    EXPECT_EQ(box->fillerRenderer->material().GetColor("_EmissionColor"), eng::Lerp(Color::Black(), rest, 0.5f))
        << what;
  }
}

// With no fill bars the container's own position is used instead, so an empty list is valid data.
TEST_F(Display, HeadIsTheFirstFillBar) {
  EXPECT_EQ(box->Head(), box->fillBar[0]->transform().position());
  box->fillBar.clear();
  EXPECT_EQ(box->Head(), box->transform().position());
}
