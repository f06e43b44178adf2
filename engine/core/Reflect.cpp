/*
 * Converts between JSON and component fields. Codecs check the shape of one value, LoadFields and
 * SaveFields run a table of fields over a record, and the registry finds a component's table by
 * name or C++ type. Loading reports trouble through LoadContext::Fail, and the code after such a
 * call counts on it not returning. Saved values can be loaded again, though sometimes in another
 * form than the file first used.
 */
#include "engine/core/Reflect.h"

#include <cmath>
#include <cstdio>

namespace eng {

// Entries beyond the list's length keep what the caller put in out, which is how callers supply
// defaults: [1, 0, 0] read as a colour leaves alpha at 1. out needs room for maxCount floats.
void LoadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& c) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    c.Fail("expected a list of " + std::to_string(minCount) + " numbers, got " + j.dump());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) c.Fail("expected numbers, got " + j.dump());
    out[i] = LoadFloat(j[i], c);
  }
}

float LoadFloat(const Json& j, LoadContext& c) {
  if (!j.is_number()) c.Fail("expected a number, got " + j.dump());
  const double d = j.get<double>();
  // Written as a negated <= so that NaN fails too. The check is made on the double, because
  // converting a value beyond float's range is undefined.
  if (!(std::abs(d) <= double(std::numeric_limits<float>::max()))) c.Fail("number out of range: " + j.dump());
  return static_cast<float>(d);
}

void FieldCodec<Quat>::Load(const Json& j, Quat& v, LoadContext& c) {
  float f[4] = {0, 0, 0, 1};
  LoadFloats(j, f, 3, 4, c);
  // Three numbers are Euler degrees. Four are a quaternion in the order x, y, z, w, while the
  // constructor takes w first.
  v = j.size() == 3 ? Euler(f[0], f[1], f[2]) : glm::normalize(Quat(f[3], f[0], f[1], f[2]));
}
// Angles come out in [0, 360), so a turn of -90 about Y is saved as 270.
Json FieldCodec<Quat>::Save(const Quat& v) {
  Vec3 e = EulerAngles(v);
  return Json::array({e.x, e.y, e.z});
}

// out is written only on success. "#ff8000" gives 1, 0.502, 0 with alpha 1; the nine-character
// form reads alpha from offset 7, past the # and six digits.
static bool ParseHex(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned r, g, b, a = 255;
  if (std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) != 3) return false;
  if (s.size() == 9 && std::sscanf(s.c_str() + 7, "%02x", &a) != 1) return false;
  out = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  return true;
}

// List values are taken as they are, so a channel may lie above 1; a hex string can't express
// that.
void FieldCodec<Color>::Load(const Json& j, Color& v, LoadContext& c) {
  if (j.is_string()) {
    if (!ParseHex(j.get<std::string>(), v)) c.Fail("expected a colour like \"#ffcc00\", got " + j.dump());
    return;
  }
  float f[4] = {1, 1, 1, 1};
  LoadFloats(j, f, 3, 4, c);
  v = Color(f[0], f[1], f[2], f[3]);
}
Json FieldCodec<Color>::Save(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }

void FieldCodec<Curve>::Load(const Json& j, Curve& v, LoadContext& c) {
  if (j.is_object() && j.contains("linear")) {
    float f[4];
    LoadFloats(j["linear"], f, 4, 4, c);
    v = Curve::Linear(f[0], f[1], f[2], f[3]);
    return;
  }
  if (j.is_object() && j.contains("constant")) {
    if (!j["constant"].is_number()) c.Fail("expected a number for the constant curve");
    v = Curve::Constant(LoadFloat(j["constant"], c));
    return;
  }
  if (!j.is_array()) c.Fail("expected a curve: a list of [time, value(, in, out)] keys, got " + j.dump());
  std::vector<CurveKey> keys;
  for (auto& k : j) {
    // A key of two numbers keeps both tangents at 0, so the curve is flat there.
    float f[4] = {0, 0, 0, 0};
    LoadFloats(k, f, 2, 4, c);
    if (k.size() == 3) f[3] = f[2];  // one tangent for both sides
    keys.push_back({f[0], f[1], f[2], f[3]});
  }
  v = Curve(std::move(keys));
}
// The "linear" and "constant" shorthands are not kept: every curve is saved as its list of
// four-number keys.
Json FieldCodec<Curve>::Save(const Curve& v) {
  Json a = Json::array();
  for (auto& k : v.Keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

// Either list may be left out and then stays empty. A key's colour goes through the Color codec,
// so it may be a hex string or a list.
void FieldCodec<Gradient>::Load(const Json& j, Gradient& v, LoadContext& c) {
  if (!j.is_object()) c.Fail("expected a gradient {\"colors\": [...], \"alphas\": [...]}, got " + j.dump());
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (j.contains("colors")) {
    for (auto& k : j["colors"]) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number()) c.Fail("expected [time, colour], got " + k.dump());
      GradientColorKey key;
      key.time = LoadFloat(k[0], c);
      FieldCodec<Color>::Load(k[1], key.color, c);
      colors.push_back(key);
    }
  }
  if (j.contains("alphas")) {
    for (auto& k : j["alphas"]) {
      float f[2];
      LoadFloats(k, f, 2, 2, c);
      alphas.push_back({f[0], f[1]});
    }
  }
  v = Gradient(std::move(colors), std::move(alphas));
}
Json FieldCodec<Gradient>::Save(const Gradient& v) {
  Json colors = Json::array(), alphas = Json::array();
  for (auto& k : v.ColorKeys()) colors.push_back(Json::array({k.time, FieldCodec<Color>::Save(k.color)}));
  for (auto& k : v.AlphaKeys()) alphas.push_back(Json::array({k.time, k.alpha}));
  return {{"colors", colors}, {"alphas", alphas}};
}

static std::string PathOf(const GameObject* o) {
  std::string path = o->name();
  // Walks up to the root, putting each parent's name in front, as in "Room/Door/Handle".
  for (const Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

Json SaveObjectRef(const GameObject* object) { return {{"ref", PathOf(object)}}; }

// Fields missing from the JSON keep the value self already has. The error path is set for each
// field and put back afterwards, so the caller's own path is intact: owner "spawn" with key
// "delay" reports "spawn.delay".
void LoadFields(const std::vector<FieldInfo>& fields, void* self, const Json& j, LoadContext& c,
                const std::string& owner) {
  for (auto& [key, value] : j.items()) {
    const FieldInfo* field = nullptr;
    for (auto& f : fields)
      if (f.name == key) field = &f;
    std::string before = c.where.field;
    c.where.field = owner.empty() ? key : owner + "." + key;
    if (!field) c.Fail("unknown field");
    field->load(self, value, c);
    c.where.field = before;
  }
  // Defaults too: a record is held to its ranges whichever fields the file set.
  for (auto& f : fields) {
    if (!f.hasRange) continue;
    std::string before = c.where.field;
    c.where.field = owner.empty() ? f.name : owner + "." + f.name;
    f.limit(self, c);
    c.where.field = before;
  }
}

// Whole numbers print in full, 2000000 rather than the 2e+06 of %g. The bound of 1e15 keeps the
// cast within long long.
std::string ShownNumber(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

std::string ElementSuffix(size_t i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%zu]", i);
  return buf;
}

// An infinite bound means no limit on that side: 0 to infinity reads "at least 0".
std::string DescribeRange(const FieldRange& range) {
  const bool low = std::isfinite(range.min), high = std::isfinite(range.max);
  if (low && high) return "from " + ShownNumber(range.min) + " to " + ShownNumber(range.max);
  if (low) return "at least " + ShownNumber(range.min);
  if (high) return "at most " + ShownNumber(range.max);
  return "a number";
}

Json SaveFields(const std::vector<FieldInfo>& fields, const void* self) {
  Json out = Json::object();
  for (auto& f : fields) out[f.name] = f.save(self);
  return out;
}

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

// Returns whether at least one component took the call. The index and size are read afresh each
// round because a called method may change the list, and the enabled check comes right before each
// call, so a component disabled by an earlier one is skipped.
bool SendMessage(GameObject& object, std::string_view method) {
  bool any = false;
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    const ComponentType* type = c->type();
    if (!type || !c->isActiveAndEnabled()) continue;
    if (const MethodInfo* m = type->FindMethod(method)) {
      m->call(type->self(c));
      any = true;
    }
  }
  return any;
}

// types_ owns the type and the maps only point at it; the pointers survive growth of the vector
// because it moves the unique_ptrs, not the types. Adding a name again redirects Find to the newer
// type, while All lists both.
const ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  ComponentType* raw = type.get();
  byName_[raw->name] = raw;
  byType_[raw->index] = raw;
  types_.push_back(std::move(type));
  return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index index) const {
  auto it = byType_.find(index);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

Json DumpObject(const GameObject& object) {
  Json out;
  out["name"] = object.name();
  out["tag"] = object.tag();
  out["active"] = object.activeSelf();
  Json comps = Json::array();
  for (auto& c : object.components()) {
    const ComponentType* type = c->type();
    // A component without a reflected type has no field table to save, so it is left out.
    if (!type) continue;
    Json jc = SaveFields(type->fields, type->constSelf(c.get()));
    // Set after the fields, so the type's name wins over a field called "type".
    jc["type"] = type->name;
    comps.push_back(jc);
  }
  out["components"] = comps;
  return out;
}

}  // namespace eng
