/*
 * Drives the clocks, scenes and systems from one call per frame. Frame advances game time, lets
 * RunFixedSteps catch up with it, then takes the two live scenes and the systems through the
 * phases in turn. LoadScene only records an index in pendingLoad_; SwitchScene acts on it after
 * the frame's removals, and NewScene unloads the old scene before the next one is built.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Reflect.h"

namespace eng {

Engine::Engine()
    : registry_(std::make_unique<ComponentRegistry>()),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)),
      active_(std::make_unique<Scene>(*this, "Empty", -1, true)) {}

Engine::~Engine() {
  // Components hear OnDisable while every service they may talk to still exists.
  active_->Unload();
  persistent_->Unload();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform().root();
  root->gameObject().scene().MoveTo(&root->gameObject(), *persistent_);
}

// Persistent objects come first, so they run ahead of the level's in each scene phase. The active
// pointer goes stale once NewScene replaces the scene, so don't keep this list across a load.
std::vector<Scene*> Engine::LiveScenes() { return {persistent_.get(), active_.get()}; }

void Engine::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    log_.Error("Can't load scene " + std::to_string(index) + ": the scene list has " + std::to_string(sceneCount()) +
               " scenes");
    return;
  }
  pendingLoad_ = index;
}

void Engine::LoadScene(std::string_view name) {
  for (int i = 0; i < sceneCount(); ++i)
    if (sceneList_[i].name == name) {
      // With duplicate names the first entry wins. A later request before the switch overwrites
      // this one.
      pendingLoad_ = i;
      return;
    }
  log_.Error("Can't load scene \"" + std::string(name) + "\": it is not in the scene list");
}

Scene& Engine::NewScene(std::string name, int buildIndex) {
  active_->Unload();
  // Systems are told while the old Scene object still exists; the assignment below destroys it.
  for (auto* s : systems_) s->SceneUnloaded(*active_);
  active_ = std::make_unique<Scene>(*this, std::move(name), buildIndex, true);
  ++sceneLoads_;
  EventBase::ReportLeaks(log_);
  if (const size_t orphans = OrphanRoutineCount())
    log_.Error("Leaked routines: " + std::to_string(orphans) + " still run after their scene was unloaded");
  Trace("scene " + active_->name() + " (" + std::to_string(buildIndex) + ")");
  return *active_;
}

void Engine::LoadSceneNow(int index) { SwitchScene(index); }

// Owners are compared by address and not dereferenced, since an orphan's component may already be
// destroyed.
size_t Engine::OrphanRoutineCount() const {
  std::unordered_set<const Component*> live;
  for (const Scene* scene : {persistent_.get(), active_.get()})
    scene->ForEachObject(
        [&](GameObject& o) {
          for (auto& c : o.components()) live.insert(c.get());
        },
        true);
  size_t orphans = 0;
  for (const Component* owner : routines_.Owners())
    if (owner && !live.count(owner)) ++orphans;
  return orphans;
}

void Engine::SwitchScene(int index) {
  // Cleared before building, so a LoadScene call made by the builder is kept and takes effect at
  // the end of the next frame.
  pendingLoad_ = -1;
  if (index < 0 || index >= sceneCount()) {
    log_.Error("Can't load scene " + std::to_string(index));
    return;
  }
  // A copy, so the entry stays valid even if the builder replaces the scene list.
  const SceneEntry entry = sceneList_[index];
  Scene& scene = NewScene(entry.name, index);
  // Building ends even when the builder throws, so the scene is left consistent.
  struct EndBuilding {
    Scene& s;
    ~EndBuilding() { s.EndBuilding(); }
  } guard{scene};
  scene.BeginBuilding();
  if (builder_) builder_(scene, entry);
}

void Engine::RunFixedSteps() {
  const float step = time_.fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02 and game time at 0.05, steps run at 0.02 and 0.04, and the remaining 0.01
  // waits for a later frame. The small tolerance keeps rounding from delaying a step that is due.
  while (fixedTime_ + step <= gameTime_ + 1e-9) {
    if (++steps > kMaxFixedSteps) {
      fixedTime_ = gameTime_;  // too far behind: drop the backlog rather than spiral
      break;
    }
    fixedTime_ += step;
    time_.inFixedStep = true;
    time_.deltaTime = step;
    time_.time = static_cast<float>(fixedTime_);
    time_.fixedTime = fixedTime_;
    for (Scene* s : LiveScenes()) s->RunFixedUpdates();
    for (auto* sys : systems_) sys->FixedStep(step);
  }
  time_.inFixedStep = false;
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    ApplicationPause.Raise(true);
    for (auto* sys : systems_) sys->ApplicationPaused(true);
  } else {
    resumed_ = true;
    for (auto* sys : systems_) sys->ApplicationPaused(false);
    ApplicationPause.Raise(false);
  }
}

void Engine::Frame(float dt, const InputFrame& input) {
  if (paused_) return;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(dt >= 0)) dt = 0;
  // The absence is not played: the clock picks up where it stopped.
  if (std::exchange(resumed_, false) && time_.targetFrameRate > 0) dt = std::min(dt, 1.0f / time_.targetFrameRate);
  // The cap limits game time only: a dt of 1 second at time scale 0.5 adds a sixth of a second
  // here but a full second to unscaledTime_.
  float scaled = std::min(dt, kMaxDeltaTime) * time_.timeScale;
  gameTime_ += scaled;
  unscaledTime_ += dt;
  ++time_.frameCount;

  RunFixedSteps();
  // Set after the fixed steps, which leave their own step length and time in time_; updates would
  // otherwise read those.
  time_.deltaTime = scaled;
  time_.unscaledDeltaTime = dt;
  time_.time = static_cast<float>(gameTime_);
  time_.unscaledTime = static_cast<float>(unscaledTime_);

  input_ = input;
  for (auto* sys : systems_) sys->ProcessInput(input_);
  for (Scene* s : LiveScenes()) s->RunStarts();
  for (Scene* s : LiveScenes()) s->RunUpdates();
  routines_.ResumeFrameAndSecondWaits(time_.frameCount, gameTime_);
  for (auto* sys : systems_) sys->Animate();
  for (Scene* s : LiveScenes()) s->RunLateUpdates();
  for (Scene* s : LiveScenes()) s->RunPreRenders();
  for (auto* sys : systems_) sys->Render();
  routines_.ResumeEndOfFrameWaits(time_.frameCount, gameTime_);
  for (Scene* s : LiveScenes()) s->FlushDestroyed();
  if (pendingLoad_ >= 0) SwitchScene(pendingLoad_);
  for (auto* sys : systems_) sys->EndFrame();
}

}  // namespace eng
