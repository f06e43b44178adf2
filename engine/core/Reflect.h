// Field registry: each component type (and each plain record, like a settings asset)
// declares its fields once, by name and member:
//
//   static void Fields(eng::FieldList<Joystick>& f) {
//     TIDY_FIELD(f, joystickSize);
//     TIDY_FIELD(f, debugMode);
//     f("shownName", &Joystick::member);  // where the file's name differs
//   }
//
// The same list drives loading from scene files, copying templates (references inside
// the copied subtree are remapped into the copy) and dumping an object's fields.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Engine.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

using Json = nlohmann::json;

// What a field needs from the file being loaded. The scene loader implements it.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Where the loader is, for error messages.
  struct Where {
    std::string object;  // path of the object in the file
    std::string field;   // "Component.field"
  };
  Where where;
  // Runs after every object of the file exists; references resolve there.
  void Defer(std::function<void()> fixup) {
    Where w = where;
    DeferRaw([this, w, fixup = std::move(fixup)] {
      where = w;
      fixup();
    });
  }
  virtual void DeferRaw(std::function<void()> fixup) = 0;
  // {"ref": "Path/To/Object"} or {"prefab": "prefabs/X.json"}; nullptr and an error if
  // the reference names nothing.
  virtual GameObject* ResolveObject(const Json& ref) = 0;
  using AssetMaker = std::function<std::shared_ptr<void>(const Json&, LoadContext&)>;
  virtual std::shared_ptr<void> LoadAsset(const std::string& path, std::type_index type, const AssetMaker& make) = 0;
  // Reports bad data; the loader adds the file, object path and field to the message.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;
  // The player-facing text of a key of the string table, for {"key": ...} in a text
  // field; only a loader with an assets folder has one.
  virtual std::string TextOf(const std::string& key) {
    Fail("no string table here for the text key \"" + key + "\"");
    return {};
  }
  // Reports data that was mended (a value clamped); the same place in front.
  virtual void Warn(const std::string& message) { (void)message; }
};

// What a numeric field may hold, declared beside the field:
//   f("amount", &PoolTweens::amount, eng::Range(1, 1000))
//   f("musicVolume", &GameSounds::musicVolume, eng::ClampTo(0, 1))
// A value outside a Range fails the load (it would make memory or time unbounded, or
// the island unwinnable); one outside a ClampTo is put back inside with a warning. For
// a vector or a list, every element is held to it.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool clamp = false;
};
constexpr FieldRange Range(double min, double max) { return {min, max, false}; }
constexpr FieldRange AtLeast(double min) { return {min, std::numeric_limits<double>::infinity(), false}; }
constexpr FieldRange ClampTo(double min, double max) { return {min, max, true}; }
// The range in words: "from 1 to 1000", "at least 0".
std::string DescribeRange(const FieldRange& range);
// A number as a message shows it: whole numbers without a point, others like %g.
std::string ShownNumber(double value);
// "[i]", naming an element of a field.
std::string ElementSuffix(size_t i);

// Ranges a loaded record or component keeps; its CheckFields runs once its fields are
// in, so level data that would hang or break the game fails to load instead:
//   void CheckFields(eng::FieldCheck& check) const {
//     check.AtLeast("amount", amount, 1).AtLeast("spaceFixed", spaceFixed, 0.01f);
//   }
class FieldCheck {
 public:
  FieldCheck(LoadContext& context, std::string owner) : context_(context), owner_(std::move(owner)) {}
  FieldCheck& That(bool ok, const char* field, const std::string& message) {
    if (!ok) {
      context_.where.field = owner_.empty() ? field : owner_ + "." + field;
      context_.Fail(message);
    }
    return *this;
  }
  // Data the component can live with but that the author should hear of.
  FieldCheck& Warn(bool ok, const char* field, const std::string& message) {
    if (!ok) {
      const std::string before = context_.where.field;
      context_.where.field = owner_.empty() ? field : owner_ + "." + field;
      context_.Warn(message);
      context_.where.field = before;
    }
    return *this;
  }
  template <class N>
  FieldCheck& AtLeast(const char* field, N value, N min) {
    return Within(field, value, min, std::numeric_limits<N>::max());
  }
  template <class N>
  FieldCheck& Within(const char* field, N value, N min, N max) {
    const FieldRange range = max == std::numeric_limits<N>::max() ? eng::AtLeast(double(min)) : Range(min, max);
    return That(value >= min && value <= max, field,
                "must be " + DescribeRange(range) + ", got " + ShownNumber(double(value)));
  }

 private:
  LoadContext& context_;
  std::string owner_;
};

template <class T>
concept HasFieldCheck = requires(const T& v, FieldCheck& check) {
  v.CheckFields(check);
};

// Maps originals to copies while a template is copied.
struct RemapContext {
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  template <class T>
  T* Map(T* p) const {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      auto it = objects.find(p);
      return it == objects.end() ? p : it->second;
    } else if constexpr (std::is_same_v<T, Transform>) {
      auto it = objects.find(&p->gameObject());
      return it == objects.end() ? p : &it->second->transform();
    } else {
      auto it = components.find(p);
      return it == components.end() ? p : static_cast<T*>(it->second);
    }
  }
};

template <class F>
concept RangedNumber = std::is_arithmetic_v<F> && !std::is_same_v<F, bool>;
template <class F>
struct IsVectorOfNumbers : std::false_type {};
template <class N>
struct IsVectorOfNumbers<std::vector<N>> : std::bool_constant<RangedNumber<N>> {};
template <class F>
struct IsGlmVector : std::false_type {};
template <int L, class N, glm::qualifier Q>
struct IsGlmVector<glm::vec<L, N, Q>> : std::bool_constant<RangedNumber<N>> {};
template <class F>
concept RangedField = RangedNumber<F> || IsVectorOfNumbers<F>::value || IsGlmVector<F>::value;

// One declared field: its name, the member it names and the codec's entry points for
// the member's type. Plain function pointers over a stored member pointer, not closures:
// there are thousands of fields, and a closure type per field costs code in every build.
class FieldInfo {
 public:
  template <class C, class F>
  FieldInfo(std::string fieldName, F C::*member)
      : name(std::move(fieldName)), load_(&Load<C, F>), save_(&Save<C, F>), copy_(&Copy<C, F>) {
    static_assert(sizeof(member) <= sizeof(member_));
    std::memcpy(member_, &member, sizeof(member));
  }
  std::string name;
  // Set by the field list's third argument; checked after every load of the record.
  FieldRange range;
  bool hasRange = false;
  void load(void* self, const Json& j, LoadContext& c) const { load_(*this, self, j, c); }
  // Holds the field to its range: fails or clamps through c.
  void limit(void* self, LoadContext& c) const {
    if (hasRange) limit_(*this, self, c);
  }
  template <class C, class F>
  void SetRange(FieldRange r) {
    range = r;
    hasRange = true;
    limit_ = &Limit<C, F>;
  }
  Json save(const void* self) const { return save_(*this, self); }
  void copy(void* dst, const void* src, const RemapContext& r) const { copy_(*this, dst, src, r); }

 private:
  template <class C, class F>
  F C::*Member() const {
    F C::*member;
    std::memcpy(&member, member_, sizeof(member));
    return member;
  }
  template <class C, class F>
  static void Load(const FieldInfo& info, void* self, const Json& j, LoadContext& c);
  template <class C, class F>
  static Json Save(const FieldInfo& info, const void* self);
  template <class C, class F>
  static void Copy(const FieldInfo& info, void* dst, const void* src, const RemapContext& r);
  template <class C, class F>
  static void Limit(const FieldInfo& info, void* self, LoadContext& c);

  void (*limit_)(const FieldInfo&, void*, LoadContext&) = nullptr;
  void (*load_)(const FieldInfo&, void*, const Json&, LoadContext&);
  Json (*save_)(const FieldInfo&, const void*);
  void (*copy_)(const FieldInfo&, void*, const void*, const RemapContext&);
  alignas(std::ptrdiff_t) unsigned char member_[sizeof(std::ptrdiff_t)];
};

template <class F, class Enable = void>
struct FieldCodec;

template <class C>
class FieldList {
 public:
  using Owner = C;
  template <class F, class B>
  FieldList& operator()(const char* name, F B::*member);
  template <class F, class B>
  FieldList& operator()(const char* name, F B::*member, FieldRange range);
  std::vector<FieldInfo> fields;
};

// One field of a Fields list, its name written once (a range may follow):
//   TIDY_FIELD(f, joystickSize);
//   TIDY_FIELD(f, amount, eng::Range(1, 100000));
#define TIDY_FIELD(list, member, ...) \
  (list)(#member, &std::remove_reference_t<decltype(list)>::Owner::member __VA_OPT__(, ) __VA_ARGS__)

template <class T>
concept HasFields = requires(FieldList<T>& f) {
  T::Fields(f);
};

template <class T>
std::vector<FieldInfo> FieldsOf() {
  FieldList<T> list;
  if constexpr (HasFields<T>) T::Fields(list);
  return std::move(list.fields);
}

// Enumerations may be written by name in files: declare the names next to the enum.
//   TIDY_ENUM_NAMES(GameplayMode, "Vacume", "Plant", "Push", "Dirt")
#define TIDY_ENUM_NAMES(Enum, ...)                        \
  inline std::span<const char* const> EnumNamesOf(Enum) { \
    static constexpr const char* names[] = {__VA_ARGS__}; \
    return names;                                         \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumNamesOf(e);
};

template <class E>
const char* EnumName(E e) {
  if constexpr (NamedEnum<E>) {
    auto names = EnumNamesOf(e);
    auto i = static_cast<size_t>(e);
    if (i < names.size()) return names[i];
  }
  return "?";
}

// ---- Codecs --------------------------------------------------------------------------

template <class F>
struct FieldCodecBase {
  static void Copy(F& dst, const F& src, const RemapContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
  static void Load(const Json& j, bool& v, LoadContext& c) {
    if (!j.is_boolean()) c.Fail("expected true or false, got " + j.dump());
    v = j.get<bool>();
  }
  static Json Save(const bool& v) { return v; }
};

template <class N>
struct FieldCodec<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> : FieldCodecBase<N> {
  static void Load(const Json& j, N& v, LoadContext& c) {
    if (!j.is_number()) c.Fail("expected a number, got " + j.dump());
    if constexpr (std::is_floating_point_v<N>) {
      // A double beyond the field's type would turn into infinity.
      if (!(std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<N>::max())))
        c.Fail("number out of range: " + j.dump());
    }
    if constexpr (std::is_integral_v<N>) {
      if (!j.is_number_integer()) c.Fail("expected a whole number, got " + j.dump());
      // Out of the field's range is an error, not a silent wrap or cut.
      bool fits = j.is_number_unsigned()
                      ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<N>::max())
                      : j.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<N>::min()) &&
                            (j.get<int64_t>() < 0 || static_cast<uint64_t>(j.get<int64_t>()) <=
                                                         static_cast<uint64_t>(std::numeric_limits<N>::max()));
      if (!fits) c.Fail("number out of range: " + j.dump());
    }
    v = j.get<N>();
  }
  static Json Save(const N& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : FieldCodecBase<E> {
  static void Load(const Json& j, E& v, LoadContext& c) {
    if (j.is_number_integer()) {
      // Only the declared values: a number beyond them names no value of the type.
      const bool known = [&] {
        if constexpr (NamedEnum<E>)
          return !j.is_number_unsigned() ? j.get<int64_t>() >= 0 && j.get<int64_t>() < int64_t(EnumNamesOf(E{}).size())
                                         : j.get<uint64_t>() < EnumNamesOf(E{}).size();
        return j.get<int64_t>() >= 0 && j.get<int64_t>() <= 255;
      }();
      if (!known) c.Fail("no value of this enumeration is " + j.dump());
      v = static_cast<E>(j.get<int>());
      return;
    }
    if constexpr (NamedEnum<E>) {
      if (j.is_string()) {
        auto names = EnumNamesOf(E{});
        for (size_t i = 0; i < names.size(); ++i)
          if (j.get<std::string>() == names[i]) {
            v = static_cast<E>(i);
            return;
          }
        c.Fail("unknown value " + j.dump());
      }
    }
    c.Fail("expected an enumeration value, got " + j.dump());
  }
  static Json Save(const E& v) {
    if constexpr (NamedEnum<E>) return EnumName(v);
    return static_cast<int>(v);
  }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
  static void Load(const Json& j, std::string& v, LoadContext& c) {
    if (j.is_object() && j.size() == 1 && j.contains("key") && j["key"].is_string()) {
      v = c.TextOf(j["key"].get<std::string>());
      return;
    }
    if (!j.is_string()) c.Fail("expected a text or {\"key\": \"hud.level\"}, got " + j.dump());
    v = j.get<std::string>();
  }
  static Json Save(const std::string& v) { return v; }
};

void LoadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& c);
// A number that fits a float (not one that would become infinity); else c.Fail.
float LoadFloat(const Json& j, LoadContext& c);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : FieldCodecBase<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Load(const Json& j, V& v, LoadContext& c) { LoadFloats(j, &v[0], N, N, c); }
  static Json Save(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<Quat> : FieldCodecBase<Quat> {
  static void Load(const Json& j, Quat& v, LoadContext& c);  // [x,y,z] degrees or [x,y,z,w]
  static Json Save(const Quat& v);
};

template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
  static void Load(const Json& j, Color& v, LoadContext& c);  // "#rrggbb[aa]" or [r,g,b(,a)]
  static Json Save(const Color& v);
};

template <>
struct FieldCodec<Curve> : FieldCodecBase<Curve> {
  // [[time, value], [time, value, inTangent, outTangent], ...] or {"linear": [t0,v0,t1,v1]}
  static void Load(const Json& j, Curve& v, LoadContext& c);
  static Json Save(const Curve& v);
};

template <>
struct FieldCodec<Gradient> : FieldCodecBase<Gradient> {
  // {"colors": [[t, "#hex"], ...], "alphas": [[t, a], ...]}
  static void Load(const Json& j, Gradient& v, LoadContext& c);
  static Json Save(const Gradient& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Load(const Json& j, std::vector<T>& v, LoadContext& c) {
    if (!j.is_array()) c.Fail("expected a list, got " + j.dump());
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Load(j[i], v[i], c);
  }
  static Json Save(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Save(e));
    return a;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const RemapContext& r) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(dst[i], src[i], r);
  }
};

Json SaveObjectRef(const GameObject* object);

// References to objects, transforms and components.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Load(const Json& j, Ref<T>& v, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    if (!j.is_object() || (!j.contains("ref") && !j.contains("prefab")))
      c.Fail("expected a reference like {\"ref\": \"Object/Path\"}, got " + j.dump());
    Ref<T>* target = &v;
    LoadContext* ctx = &c;
    Json ref = j;
    c.Defer([target, ctx, ref] {
      GameObject* o = ctx->ResolveObject(ref);
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = o;
      } else if constexpr (std::is_same_v<T, Transform>) {
        *target = &o->transform();
      } else {
        T* comp = o->GetComponent<T>();
        if (!comp) ctx->Fail("the object " + ref.dump() + " has no component of the field's type");
        *target = comp;
      }
    });
  }
  static Json Save(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
      return SaveObjectRef(v.get());
    else
      return SaveObjectRef(&v->gameObject());
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const RemapContext& r) { dst = r.Map(src.get()); }
};

// Plain records with their own field lists, nested inline.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>> {
  static void Load(const Json& j, T& v, LoadContext& c);
  static Json Save(const T& v);
  static void Copy(T& dst, const T& src, const RemapContext& r);
};

// Shared assets (the settings asset): a path to an asset file, or the record inline.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static void Load(const Json& j, std::shared_ptr<T>& v, LoadContext& c) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    auto make = [](const Json& data, LoadContext& ctx) -> std::shared_ptr<void> {
      auto asset = std::make_shared<T>();
      FieldCodec<T>::Load(data, *asset, ctx);
      return asset;
    };
    if (j.is_string()) {
      v = std::static_pointer_cast<T>(c.LoadAsset(j.get<std::string>(), typeid(T), make));
    } else {
      v = std::static_pointer_cast<T>(make(j, c));
    }
  }
  static Json Save(const std::shared_ptr<T>& v) { return v ? FieldCodec<T>::Save(*v) : Json(nullptr); }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const RemapContext&) { dst = src; }
};

// Loads the named fields of a record or component from a JSON object; unknown names
// are errors. Messages name each field as owner + "." + name (just name if owner is
// empty).
void LoadFields(const std::vector<FieldInfo>& fields, void* self, const Json& j, LoadContext& c,
                const std::string& owner);
Json SaveFields(const std::vector<FieldInfo>& fields, const void* self);

template <class C>
template <class F, class B>
FieldList<C>& FieldList<C>::operator()(const char* name, F B::*member) {
  static_assert(std::is_base_of_v<B, C> || std::is_same_v<B, C>);
  fields.push_back(FieldInfo(name, static_cast<F C::*>(member)));
  return *this;
}

template <class C>
template <class F, class B>
FieldList<C>& FieldList<C>::operator()(const char* name, F B::*member, FieldRange range) {
  static_assert(RangedField<F>, "a range is for numbers, vectors of them and lists of them");
  (*this)(name, member);
  fields.back().template SetRange<C, F>(range);
  return *this;
}

// Holds one number to its range; names it with suffix (an element's index) if any.
template <class N>
void LimitNumber(N& v, const FieldRange& range, LoadContext& c, const std::string& suffix) {
  const double d = static_cast<double>(v);
  if (d >= range.min && d <= range.max) return;
  const std::string before = c.where.field;
  c.where.field += suffix;
  const std::string said = "must be " + DescribeRange(range) + ", got " + ShownNumber(d);
  // NaN is never clamped: nothing says which end it is nearer.
  if (!range.clamp || std::isnan(d)) c.Fail(said);
  const double to = d < range.min ? range.min : range.max;
  v = static_cast<N>(to);
  c.Warn(said + "; using " + ShownNumber(to));
  c.where.field = before;
}

template <class C, class F>
void FieldInfo::Limit(const FieldInfo& info, void* self, LoadContext& c) {
  F& v = static_cast<C*>(self)->*info.Member<C, F>();
  const std::string before = c.where.field;
  if constexpr (RangedNumber<F>) {
    LimitNumber(v, info.range, c, "");
  } else if constexpr (IsVectorOfNumbers<F>::value) {
    for (size_t i = 0; i < v.size(); ++i) LimitNumber(v[i], info.range, c, ElementSuffix(i));
  } else {
    for (int i = 0; i < F::length(); ++i) LimitNumber(v[i], info.range, c, ElementSuffix(size_t(i)));
  }
  c.where.field = before;
}

template <class C, class F>
void FieldInfo::Load(const FieldInfo& info, void* self, const Json& j, LoadContext& c) {
  FieldCodec<F>::Load(j, static_cast<C*>(self)->*info.Member<C, F>(), c);
}
template <class C, class F>
Json FieldInfo::Save(const FieldInfo& info, const void* self) {
  return FieldCodec<F>::Save(static_cast<const C*>(self)->*info.Member<C, F>());
}
template <class C, class F>
void FieldInfo::Copy(const FieldInfo& info, void* dst, const void* src, const RemapContext& r) {
  const auto member = info.Member<C, F>();
  FieldCodec<F>::Copy(static_cast<C*>(dst)->*member, static_cast<const C*>(src)->*member, r);
}

template <class T>
void FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>>::Load(const Json& j, T& v,
                                                                                             LoadContext& c) {
  static const std::vector<FieldInfo> fields = FieldsOf<T>();
  if (!j.is_object()) c.Fail("expected an object of fields, got " + j.dump());
  const std::string owner = c.where.field;
  LoadFields(fields, &v, j, c, owner);  // messages name "Owner.record.field"
  if constexpr (HasFieldCheck<T>) {
    FieldCheck check(c, owner);
    v.CheckFields(check);
    c.where.field = owner;
  }
}
template <class T>
Json FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>>::Save(const T& v) {
  static const std::vector<FieldInfo> fields = FieldsOf<T>();
  return SaveFields(fields, &v);
}
template <class T>
void FieldCodec<T, std::enable_if_t<HasFields<T> && !std::is_base_of_v<Component, T>>>::Copy(T& dst, const T& src,
                                                                                             const RemapContext& r) {
  static const std::vector<FieldInfo> fields = FieldsOf<T>();
  for (auto& f : fields) f.copy(&dst, &src, r);
}

// ---- Operations callable by name (interface buttons, messages) -----------------------

// Like FieldInfo: a function pointer over the stored member function pointer.
class MethodInfo {
 public:
  template <class C>
  MethodInfo(std::string methodName, void (C::*method)()) : name(std::move(methodName)), call_(&Call<C>) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_, &method, sizeof(method));
  }
  std::string name;
  void call(void* self) const { call_(*this, self); }

 private:
  template <class C>
  static void Call(const MethodInfo& info, void* self) {
    void (C::*method)();
    std::memcpy(&method, info.method_, sizeof(method));
    (static_cast<C*>(self)->*method)();
  }
  void (*call_)(const MethodInfo&, void*);
  alignas(std::ptrdiff_t) unsigned char method_[2 * sizeof(std::ptrdiff_t)];
};

template <class C>
class MethodList {
 public:
  template <class B>
  MethodList& operator()(const char* name, void (B::*method)()) {
    methods.push_back(MethodInfo(name, static_cast<void (C::*)()>(method)));
    return *this;
  }
  std::vector<MethodInfo> methods;
};

template <class T>
concept HasMethods = requires(MethodList<T>& m) {
  T::Methods(m);
};

// ---- Component types -----------------------------------------------------------------

struct ComponentType {
  std::string name;
  std::type_index index{typeid(void)};
  std::unique_ptr<Component> (*make)() = nullptr;
  void* (*self)(Component*) = nullptr;
  const void* (*constSelf)(const Component*) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // The type's CheckFields, run after a scene file sets its fields; null if none.
  void (*check)(const void* self, FieldCheck&) = nullptr;
  uint8_t hooks = 0;
  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

class ComponentRegistry {
 public:
  template <class T>
  const ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto* existing = Find(std::type_index(typeid(T)))) {
      if (existing->name == name) return *existing;
    }
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->index = typeid(T);
    type->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    type->constSelf = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    type->fields = FieldsOf<T>();
    type->hooks = HooksOf<T>();
    if constexpr (HasFieldCheck<T>)
      type->check = [](const void* self, FieldCheck& check) { static_cast<const T*>(self)->CheckFields(check); };
    if constexpr (HasMethods<T>) {
      MethodList<T> list;
      T::Methods(list);
      type->methods = std::move(list.methods);
    }
    return Add(std::move(type));
  }
  // The registered type, or a field-less one made on first use (for ad hoc components).
  template <class T>
  const ComponentType& TypeOf() {
    if (auto* t = Find(std::type_index(typeid(T)))) return *t;
    return Register<T>(typeid(T).name());
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index index) const;
  std::vector<const ComponentType*> All() const;

 private:
  const ComponentType& Add(std::unique_ptr<ComponentType> type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Calls the named operation on every component of the object that declares it;
// returns whether any did. (Unknown names are silent: callers decide.)
bool SendMessage(GameObject& object, std::string_view method);

// A readable dump of every registered field of an object's components.
Json DumpObject(const GameObject& object);

// AddComponent's type, registered on first use (declared in GameObject.inl).
template <class T>
const ComponentType& RegisteredType(Engine& engine) {
  return engine.registry().TypeOf<T>();
}

}  // namespace eng
