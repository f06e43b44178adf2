// Scene and prefab files (JSON) and the asset folder they refer to.
//
// A scene file is {"objects": [object, ...]}. An object:
//   {"name": "Player", "tag": "Player", "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees),
//                  "scale": [x, y, z] or one number},
//    "components": [{"type": "PlayerLocomotion", "jumpSpeed": 4, "enabled": false}, ...],
//    "children": [object, ...]}
// Every key is optional; the name defaults to "GameObject". Component fields go under
// the names their types declare; "enabled" switches the component off.
//
// A prefab file is one object, the template's root, in the same form. A prefab
// instance, in a scene or in another prefab:
//   {"prefab": "prefabs/Gate.json", "name": ..., "tag": ..., "active": ...,
//    "transform": ... (the keys given replace the template's),
//    "overrides": {"Child/Path": {"ComponentType": {"field": value}}},
//    "components": [...extra], "children": [...extra]}
// It is a copy of the template; "." in overrides names the instance's root.
//
// Field values that refer to things:
//   {"ref": "Root/Child/Leaf"}  an object (or its component or transform) of the same
//       file, by names. In a scene file the path starts at a root object of the file;
//       in a prefab file it starts below the prefab's root, and "." is the root itself.
//       Paths into a prefab instance's copy work the same way: "Gate/Door". Where
//       names repeat, the first object along the path wins.
//   {"prefab": "prefabs/X.json"}  the template object itself (for spawners that copy
//       it). A prefab that names itself gets, in each copy, that copy.
//   "settings/Game.json"  an asset field's file, loaded once per path.
// Paths of prefabs and assets are relative to the assets folder and may not leave it.
//
// Nothing of a file runs until the whole file is built and its references resolved.
// Bad data throws SceneLoadError naming the file, the object's path and the field, and
// leaves the scene as it was.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoadError.h"

namespace eng {

// Builds the objects of a scene file into scene. The file may be anywhere; its prefab
// and asset paths resolve in the assets folder.
void LoadSceneFile(Scene& scene, const std::filesystem::path& file, AssetLibrary& assets);
// Parses a JSON text of a scene (tests); fileName is used in messages.
void LoadSceneText(Scene& scene, const std::string& text, const std::string& fileName, AssetLibrary& assets);
// {"scenes": [{"name": "Startup", "path": "scenes/Startup.json"}, ...]}: at least one
// scene, names unique, paths inside the assets folder.
std::vector<SceneEntry> LoadSceneList(const std::filesystem::path& file);
// Makes engine.LoadScene build scenes from their files in the assets folder. assets
// must outlive the engine's loads. A bad file throws SceneLoadError out of the load.
void InstallSceneBuilder(Engine& engine, AssetLibrary& assets);

}  // namespace eng
