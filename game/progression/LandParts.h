// A side of a land tile, sitting where the centre of the next tile would be. Its button
// shows the next tile's price and lays that tile when tapped and paid for; once another
// tile touches the side it is busy and its button hides. A tap the gold can't pay for
// keeps the button and answers with a refusal.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class TextLabel;
}

namespace LandSystem {

class Land;

class LandParts : public eng::Component {
 public:
  int id = 0;
  eng::Ref<eng::GameObject> button;
  eng::Ref<eng::TextLabel> priceText;  // on the button; may be absent

  static void Fields(eng::FieldList<LandParts>& f);
  static void Methods(eng::MethodList<LandParts>& m);

  void Start() override;

  bool Busy() const { return static_cast<bool>(neighbor); }
  Land* GetLand() const { return land.get(); }
  Land* Neighbor() const { return neighbor.get(); }
  // Where the side will be once its tile has risen.
  eng::Vec3 RestPosition() const;

  void Init(Land* owner, int index);
  void SetNeighbor(const std::vector<eng::Ref<Land>>& allLands);
  // The tap on the button.
  void OnMouseClick();
  void ShowPrice(int price);
  // The button shakes and says how much gold is missing.
  void Refuse(int missing);

 private:
  void HideButton();

  eng::Ref<Land> land;
  eng::Ref<Land> neighbor;
};

}  // namespace LandSystem
