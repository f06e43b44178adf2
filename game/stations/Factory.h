// The factory a vacuum machine feeds: every so many pieces it makes a product and flies
// it to the next slot of its display; when every slot holds one, the slots move up and
// the next layer stacks on top. Its label counts the pieces towards the next product.
#pragma once
#include <vector>

#include "engine/core/Reflect.h"

namespace eng {
class TextLabel;
}

namespace game {

class Factory : public eng::Component {
 public:
  static constexpr float kLayerHeight = 1.1f;

  eng::Ref<eng::TextLabel> info;                 // "collected/needToCreate"
  int needToCreate = 10;                         // pieces for one product
  int collected = 0;                             // towards the next product
  std::vector<eng::Ref<eng::Transform>> points;  // the slots, in order
  eng::Ref<eng::Transform> head;                 // where a product is made
  eng::Ref<eng::GameObject> product;             // the template
  int currentPoint = 0;                          // slot of the next product

  static void Fields(eng::FieldList<Factory>& f);

  void Start() override;

  // One swallowed piece.
  void Collect();

  // Products made since the level began.
  int Made() const { return made; }

 private:
  void CreateProduct();
  eng::Routine Fly(eng::Ref<eng::GameObject> copy, eng::Vec3 end);
  void ShowInfo();

  int made = 0;
};

}  // namespace game
