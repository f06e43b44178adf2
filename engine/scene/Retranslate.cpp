#include "engine/scene/Retranslate.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Loads a field back from its swapped form. The field holds only texts and plain values
// where it changed, so nothing here resolves references or assets.
class SwapContext : public LoadContext {
 public:
  void DeferRaw(std::function<void()> fixup) override { fixup(); }
  GameObject* ResolveObject(const Json&) override { throw std::runtime_error("a reference"); }
  std::shared_ptr<void> LoadAsset(const std::string&, std::type_index, const AssetMaker&) override {
    throw std::runtime_error("an asset");
  }
  [[noreturn]] void Fail(const std::string& message) override { throw std::runtime_error(message); }
};

bool SwapText(Json& value, const TextSwap& swap) {
  if (!value.is_string()) return false;
  const std::string* to = swap.Find(value.get_ref<const std::string&>());
  if (!to) return false;
  value = *to;
  return true;
}

// Swaps a text field, or a list of texts; true if any changed. Records are left alone:
// loading one back could make a private copy of a shared asset it holds.
bool SwapIn(Json& value, const TextSwap& swap) {
  if (!value.is_array()) return SwapText(value, swap);
  bool changed = false;
  for (Json& item : value) {
    if (!item.is_string()) return false;
    changed = SwapText(item, swap) || changed;
  }
  return changed;
}

}  // namespace

TextSwap::TextSwap(const StringTable& from, const StringTable& to) {
  for (const std::string& key : from.Keys()) {
    const std::string old = from.Format(key);
    const std::string now = to.Format(key);
    // Two keys may read the same in the old language; the first one decides.
    if (!old.empty() && old != now) texts_.emplace(old, now);
  }
}

const std::string* TextSwap::Find(const std::string& old) const {
  auto it = texts_.find(old);
  return it == texts_.end() ? nullptr : &it->second;
}

int TextSwap::Apply(Scene& scene) const {
  int changed = 0;
  SwapContext context;
  scene.ForEachObject(
      [&](GameObject& object) {
        for (const auto& component : object.components()) {
          const ComponentType* type = component->type();
          if (!type) continue;
          void* self = type->self(component.get());
          for (const FieldInfo& field : type->fields) {
            Json saved = field.save(self);
            if (!SwapIn(saved, *this)) continue;
            try {
              field.load(self, saved, context);
              ++changed;
            } catch (const std::exception& e) {
              scene.engine().log().Warning(object.name() + ": " + type->name + "." + field.name +
                                           " keeps its language (" + e.what() + ")");
            }
          }
        }
      },
      true);
  return changed;
}

void RefreshTexts(Scene& scene) {
  std::vector<GameObject*> objects;
  scene.ForEachObject([&](GameObject& object) { objects.push_back(&object); });
  for (GameObject* object : objects) SendMessage(*object, kRefreshTexts);
}

}  // namespace eng
