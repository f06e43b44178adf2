// The one error that bad level data raises. Its message names the file, and where it
// can, the object's path and the field:
//   assets/scenes/Level1.json: object "Player/Pivot", field "PlayerLocomotion.jumpSpeed":
//   expected a number, got "fast"
#pragma once
#include <stdexcept>
#include <string>

namespace eng {

struct SceneLoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The error with its place in front; an empty object or field is left out.
SceneLoadError LoadErrorAt(const std::string& file, const std::string& object, const std::string& field,
                           const std::string& message);

}  // namespace eng
