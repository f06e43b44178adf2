// An engine with the render module, a main camera looking down at the origin from the
// game's high three-quarter view, and a helper to add mesh pieces.
#pragma once
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace rendertest {

using namespace eng;

struct RenderFixture : ::testing::Test {
  Engine engine;
  Renderer* renderer = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    InstallRender(engine);
    renderer = engine.Get<Renderer>();
    renderer->mergeProps = false;  // instancing is what most of these look at; merging has its own tests
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    GameObject* cam = scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 14, -10});
    cam->transform().LookAt({0, 0, 0});
    camera = cam->AddComponent<Camera>();
    scene().CreateObject("Sun")->AddComponent<Light>();
  }
  Scene& scene() { return engine.activeScene(); }

  MeshRenderer* AddPiece(const std::string& shape, Vec3 at, Color color = Color::White()) {
    GameObject* o = scene().CreateObject(shape);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    MeshSpec spec;
    spec.shape = shape;
    r->SetMesh(spec);
    r->material().color = color;
    return r;
  }
  // The live instances of the last build in draw order, retained or not (empty
  // retained slots, all zeros, left out); a merged mesh stands for its members' slots.
  std::vector<InstanceData> Drawn() const {
    std::vector<InstanceData> out;
    const DrawList& list = renderer->drawList();
    bool membersTaken = false;
    for (const DrawBatch& b : list.batches) {
      if (b.merged) {
        if (!membersTaken && list.members)
          for (const InstanceData& inst : list.members->slots)
            if (inst.model[3][3] != 0) out.push_back(inst);
        membersTaken = true;
        continue;
      }
      for (uint32_t i = 0; i < b.instanceCount; ++i) {
        const InstanceData& inst = list.InstancesOf(b)[i];
        if (inst.model[3][3] != 0) out.push_back(inst);
      }
    }
    return out;
  }
  RenderStats Frame() {
    engine.Frame(1.0f / 60);
    return renderer->stats();
  }
};

}  // namespace rendertest
