// The runtime: owns time, the random generator, the log, the component registry, the
// routines, the scenes and the engine's systems (physics, rendering, interface), and
// runs the frame loop.
//
// Frame order (Engine::Frame):
//   1. physics: as many fixed steps as game time calls for (at most kMaxFixedSteps),
//      each: FixedUpdate of components, then every system's FixedStep (physics step
//      and trigger calls)
//   2. the frame's input (systems' ProcessInput: the interface sees presses first)
//   3. Start of components that are live and have not started
//   4. Update
//   5. routines waiting for a frame or for seconds resume
//   6. animation: systems' Animate (every animator steps, all at once)
//   7. LateUpdate
//   8. systems' Render
//   9. routines waiting for the end of the frame resume
//  10. deferred removals; then a requested scene load; then systems' EndFrame
//
// While the application is paused (page hidden, window minimised, phone locked) Frame
// does nothing: game time stands still, and the first frame after the resume lasts one
// frame at the target rate, however long the absence was.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

class Engine;
class ComponentRegistry;  // engine/core/Reflect.h, kept out of here: it brings the JSON library

// An engine module that takes part in the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float dt) {}
  virtual void ProcessInput(const InputFrame& input) {}
  // After every Update and the frame's routines, before LateUpdate: what updates and
  // routines asked of the poses shows the same frame, and late updates read them.
  virtual void Animate() {}
  virtual void Render() {}
  virtual void EndFrame() {}  // after removals and loads: flush saved data here
  virtual void SceneUnloaded(Scene& scene) {}
  // The application went to the background (true) or came back (false).
  virtual void ApplicationPaused(bool paused) {}
};

struct SceneEntry {
  std::string name;
  std::string path;  // scene file, relative to the assets folder
};

class Engine {
 public:
  static constexpr int kMaxFixedSteps = 8;
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  ComponentRegistry& registry() { return *registry_; }
  RoutineScheduler& routines() { return routines_; }
  const PointerState& pointer() const { return input_.pointer; }
  const InputFrame& input() const { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  double gameTime() const { return gameTime_; }

  // Scenes. The active scene is the current level; objects kept alive across loads
  // move to the persistent scene.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* object);

  // The scene list: scene 0 is start-up, the rest are levels.
  void SetSceneList(std::vector<SceneEntry> scenes) { sceneList_ = std::move(scenes); }
  const std::vector<SceneEntry>& sceneList() const { return sceneList_; }
  int sceneCount() const { return static_cast<int>(sceneList_.size()); }
  int activeSceneIndex() const { return active_->buildIndex(); }
  // Counts scene loads, so a watcher knows a new level even when its objects land at the
  // same addresses as the last one's.
  uint64_t sceneLoads() const { return sceneLoads_; }
  const std::string& activeSceneName() const { return active_->name(); }
  // Loads happen at the end of the frame; an unknown index or name is an error in the log.
  void LoadScene(int index);
  void LoadScene(std::string_view name);
  // Builds scene objects from a scene entry (the scene-file loader installs this).
  using SceneBuilder = std::function<void(Scene&, const SceneEntry&)>;
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  // Replaces the active scene right away (start-up, tests).
  void LoadSceneNow(int index);
  // Makes a fresh empty scene active (tests).
  Scene& NewScene(std::string name = "Test", int buildIndex = 0);

  // Services: one instance per type, owned by the engine.
  template <class T>
  T* Get() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Providing a type again replaces the earlier service (a platform's own prefs store,
  // say); a replaced system leaves the frame with it.
  template <class T>
  T& Provide(std::shared_ptr<T> service) {
    T& ref = *service;
    if constexpr (std::is_base_of_v<EngineSystem, T>) {
      if (T* old = Get<T>()) std::erase(systems_, static_cast<EngineSystem*>(old));
      systems_.push_back(service.get());
    }
    services_[typeid(T)] = service;
    return ref;
  }

  void Frame(float dt, const InputFrame& input = {});

  // The platform's pause and resume hook. Pausing tells the components first
  // (ApplicationPause) and then the systems (sound stops, saved data is flushed);
  // resuming goes the other way round. Repeats are ignored.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  Event<bool> ApplicationPause{"ApplicationPause"};

  // Routines whose component is in neither live scene: left running by a scene that
  // was unloaded. Checked after each unload (an error in the log); 0 in a sound game.
  size_t OrphanRoutineCount() const;

  // Tracing hooks (the headless runner's --trace).
  std::function<void(const std::string&)> trace;
  void Trace(const std::string& line) {
    if (trace) trace(line);
  }

 private:
  void RunFixedSteps();
  void SwitchScene(int index);
  std::vector<Scene*> LiveScenes();

  Time time_;
  uint64_t sceneLoads_ = 0;
  double gameTime_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  Random random_;
  Log log_;
  std::unique_ptr<ComponentRegistry> registry_;  // engine/core/Reflect.h
  RoutineScheduler routines_;
  InputFrame input_;
  Screen screen_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<SceneEntry> sceneList_;
  SceneBuilder builder_;
  int pendingLoad_ = -1;
  bool paused_ = false;
  bool resumed_ = false;  // the next frame is the first after a resume
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<EngineSystem*> systems_;
};

}  // namespace eng
