// One wording for every complaint about level data, whether the loader finds it or a
// component does when it wakes, so an author can search the log for one shape:
//   assets/scenes/Level1.json: object "Player/Pivot", field "PlayerLocomotion.jumpSpeed": expected a number
//   Level4: object "Pads/Vacume", field "Vacume.spawner": not set; it sucks nothing in
// An empty place, object or field is left out.
#pragma once
#include <string>
#include <string_view>

namespace eng {

class GameObject;

std::string DataMessage(std::string_view place, std::string_view object, std::string_view field,
                        std::string_view message);

// "Canvas/Panel/Button": an object's place in its scene, for messages.
std::string ObjectPath(const GameObject& object);

}  // namespace eng
