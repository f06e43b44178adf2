#include "game/progression/LandParts.h"

#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "game/core/Phrase.h"
#include "game/feedback/Refusal.h"
#include "game/progression/Land.h"

namespace LandSystem {

void LandParts::Fields(eng::FieldList<LandParts>& f) {
  TIDY_FIELD(f, id);
  TIDY_FIELD(f, button);
  TIDY_FIELD(f, priceText);
}

void LandParts::Methods(eng::MethodList<LandParts>& m) { m("OnMouseClick", &LandParts::OnMouseClick); }

void LandParts::Start() {
  if (!button) WarnData("button", "is not set; this side cannot be tapped");
}

void LandParts::Init(Land* owner, int index) {
  land = owner;
  id = index;
}

eng::Vec3 LandParts::RestPosition() const {
  const eng::Vec3 here = transform().position();
  const Land* owner = land.get();
  // Both current positions carry the same rise offset, so it cancels: a side at x 4, y -2 on a
  // tile now at x 3, y -2 that rests at y 0 gives x 4, y 0.
  return owner ? owner->RestPosition() + (here - owner->transform().position()) : here;
}

void LandParts::HideButton() {
  if (button) button->SetActive(false);
}

// The last tile that matches is kept; a side never loses a neighbour it has.
void LandParts::SetNeighbor(const std::vector<eng::Ref<Land>>& allLands) {
  const Land* own = land.get();
  if (!own) return;
  const eng::Vec3 at = RestPosition();
  for (const eng::Ref<Land>& other : allLands) {
    if (!other || other.get() == own) continue;
    if (eng::Distance(at, other->RestPosition()) < own->CreateDist()) {
      neighbor = other;
      HideButton();
    }
  }
}

// The button stays until its tile is laid (the new tile makes the side busy): a tap
// that can't be paid for must leave something to tap again.
void LandParts::OnMouseClick() {
  Land* owner = land.get();
  if (!owner) {
    HideButton();
    WarnData("", "belongs to no Land; its button stays hidden");
    return;
  }
  if (Busy()) return HideButton();
  owner->OnClick(this);
}

void LandParts::ShowPrice(int price) {
  if (priceText) priceText->SetText(price > 0 ? game::Phrase(engine(), "sign.land_price", {{"count", price}}) : "");
}

void LandParts::Refuse(int missing) {
  if (button) game::Refusal::On(*button).Refuse(priceText.get(), missing);
}

}  // namespace LandSystem
