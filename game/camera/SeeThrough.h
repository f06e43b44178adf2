// A tree or a sign that would hide the player character fades while it stands between
// the camera and the character, and comes back once it no longer does. The box it
// covers is level data, in the object's own space; its meshes, sprites and texts fade
// together (only their alpha changes, so their colours stay whoever set them).
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace eng {
class Camera;
class MeshRenderer;
class SpriteRenderer;
class TextLabel;
}  // namespace eng

namespace game {

class SeeThrough : public eng::Component {
 public:
  // Level data.
  eng::Vec3 center{0, 1, 0};  // the box that hides, in the object's own space
  eng::Vec3 halfSize{1, 1, 1};
  float fadedAlpha = 0.3f;  // while in front of the character (0 hides it)
  float fadeSpeed = 4;      // alpha per second

  // State.
  float fade = 1;  // 1 drawn as authored, down to fadedAlpha

  static void Fields(eng::FieldList<SeeThrough>& f);

  void Start() override;
  void LateUpdate() override;

  // Whether the box hides part of the character standing at `character` from `eye`.
  bool Hides(eng::Vec3 eye, eng::Vec3 character) const;

 private:
  void Apply();

  eng::Ref<eng::Transform> player_;
  std::vector<eng::Ref<eng::MeshRenderer>> meshes_;
  std::vector<eng::Ref<eng::SpriteRenderer>> sprites_;
  std::vector<eng::Ref<eng::TextLabel>> texts_;
  std::vector<float> alphas_;  // as authored: meshes, then sprites, then texts
};

}  // namespace game
