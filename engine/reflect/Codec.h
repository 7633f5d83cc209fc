#pragma once
#include <initializer_list>
#include <string_view>
// How each kind of field is read from data and written back. One Codec per C++ type; records
// (plain reflected structs) fall through to the field list of their TypeInfo.
#include <cmath>
#include <string>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/DataContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeOf.h"
#include "engine/run/AnimationCurve.h"
#include "engine/run/Gradient.h"

namespace engine {

// ---- enums: names registered once per enum type ----
// Held in a function-local static: declarations run during static initialisation, in any order.
template <class E>
struct EnumNames {
  std::vector<std::pair<std::string, int>> names;
  std::string typeName;
  static EnumNames& Get() {
    static EnumNames table;
    return table;
  }
};

template <class E>
bool RegisterEnum(std::string typeName, std::vector<std::pair<std::string, int>> names) {
  EnumNames<E>::Get().typeName = std::move(typeName);
  EnumNames<E>::Get().names = std::move(names);
  return true;
}

template <class E>
const char* EnumName(E value) {
  for (auto& [n, v] : EnumNames<E>::Get().names)
    if (v == static_cast<int>(value)) return n.c_str();
  return "";
}

std::string JsonKind(const Json& j);

bool ReadRecord(void* obj, const TypeInfo& type, const Json& j, LoadContext& ctx);
// The same, passing over the keys in `skip`: an entry's own keys that sit beside the fields.
bool ReadRecord(void* obj, const TypeInfo& type, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip);
Json WriteRecord(const void* obj, const TypeInfo& type, SaveContext& ctx);

template <class T, class Enable>
struct Codec {
  // A plain reflected struct: an object of its fields.
  static bool Read(T& v, const Json& j, LoadContext& ctx) { return ReadRecord(&v, TypeOf<T>(), j, ctx); }
  static Json Write(const T& v, SaveContext& ctx) { return WriteRecord(&v, TypeOf<T>(), ctx); }
  static std::string Kind() { return TypeOf<T>().name; }
};

template <>
struct Codec<bool> {
  static bool Read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) {
      ctx.Error("expected true or false, got " + JsonKind(j));
      return false;
    }
    v = j.get<bool>();
    return true;
  }
  static Json Write(bool v, SaveContext&) { return v; }
  static std::string Kind() { return "bool"; }
};

// A whole number of data (an integer, or a float with nothing after the point) that fits T.
template <class T>
bool WholeNumber(const Json& j, T& v) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (!std::in_range<T>(u)) return false;
    v = static_cast<T>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<long long>();
    if (!std::in_range<T>(i)) return false;
    v = static_cast<T>(i);
    return true;
  }
  if (!j.is_number_float()) return false;
  // long double holds every 64-bit bound exactly.
  const long double d = j.get<double>();
  if (std::floor(d) != d || d < static_cast<long double>(std::numeric_limits<T>::min()) ||
      d > static_cast<long double>(std::numeric_limits<T>::max()))
    return false;
  v = static_cast<T>(d);
  return true;
}

std::string OutOfRange(const Json& j, long double lo, long double hi);

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(T& v, const Json& j, LoadContext& ctx) {
    if (WholeNumber(j, v)) return true;
    if (j.is_number_integer() || (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()))
      ctx.Error(OutOfRange(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    else
      ctx.Error("expected a whole number, got " + JsonKind(j));
    return false;
  }
  static Json Write(T v, SaveContext&) { return v; }
  static std::string Kind() { return "int"; }
};

// A number of data that fits the type: finite and no larger than its largest value.
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(T& v, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) {
      ctx.Error("expected a number, got " + JsonKind(j));
      return false;
    }
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<T>::max()) {
      ctx.Error(OutOfRange(j, -std::numeric_limits<T>::max(), std::numeric_limits<T>::max()));
      return false;
    }
    v = static_cast<T>(d);
    return true;
  }
  static Json Write(T v, SaveContext&) { return v; }
  static std::string Kind() { return "float"; }
};

template <>
struct Codec<std::string> {
  static bool Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) {
      ctx.Error("expected a text, got " + JsonKind(j));
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
  static std::string Kind() { return "string"; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& v, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      for (auto& [n, val] : EnumNames<E>::Get().names)
        if (n == j.get<std::string>()) {
          v = static_cast<E>(val);
          return true;
        }
      ctx.Error("'" + j.get<std::string>() + "' is not a " + Kind() + " (one of: " + KnownNames() + ")");
      return false;
    }
    if (long long number = 0; WholeNumber(j, number)) {
      // A number is taken only when it is one of the values.
      for (auto& [n, val] : EnumNames<E>::Get().names)
        if (number == val) {
          v = static_cast<E>(val);
          return true;
        }
      ctx.Error(j.dump() + " is not a " + Kind() + " value (one of: " + KnownNames() + ")");
      return false;
    }
    ctx.Error("expected a " + Kind() + " name, got " + JsonKind(j));
    return false;
  }
  static Json Write(E v, SaveContext&) {
    const char* n = EnumName(v);
    return *n ? Json(n) : Json(static_cast<int>(v));
  }
  static std::string Kind() { return EnumNames<E>::Get().typeName.empty() ? "enum" : EnumNames<E>::Get().typeName; }
  static std::string KnownNames() {
    std::string known;
    for (auto& [n, val] : EnumNames<E>::Get().names) known += (known.empty() ? "" : ", ") + n;
    return known;
  }
};

bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, size_t* count = nullptr);

template <>
struct Codec<Vector2> {
  static bool Read(Vector2& v, const Json& j, LoadContext& ctx) { return ReadFloats(j, &v.x, 2, 2, ctx); }
  static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
  static std::string Kind() { return "Vector2"; }
};
template <>
struct Codec<Vector3> {
  static bool Read(Vector3& v, const Json& j, LoadContext& ctx) { return ReadFloats(j, &v.x, 3, 3, ctx); }
  static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
  static std::string Kind() { return "Vector3"; }
};
template <>
struct Codec<Vector4> {
  static bool Read(Vector4& v, const Json& j, LoadContext& ctx) { return ReadFloats(j, &v.x, 4, 4, ctx); }
  static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
  static std::string Kind() { return "Vector4"; }
};
// Rotations are Euler degrees in data ([x, y, z]); four numbers are taken as x, y, z, w.
template <>
struct Codec<Quaternion> {
  static bool Read(Quaternion& q, const Json& j, LoadContext& ctx);
  static Json Write(const Quaternion& q, SaveContext&);
  static std::string Kind() { return "rotation"; }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Codec<Color> {
  static bool Read(Color& c, const Json& j, LoadContext& ctx);
  static Json Write(const Color& c, SaveContext&);
  static std::string Kind() { return "Color"; }
};
// Curves: [[time, value], ...] or [[time, value, inTangent, outTangent], ...].
template <>
struct Codec<AnimationCurve> {
  static bool Read(AnimationCurve& c, const Json& j, LoadContext& ctx);
  static Json Write(const AnimationCurve& c, SaveContext&);
  static std::string Kind() { return "curve"; }
};
// Gradients: {"colors": [[t, r, g, b], ...], "alphas": [[t, a], ...], "mode": "Blend"|"Fixed"}.
template <>
struct Codec<Gradient> {
  static bool Read(Gradient& g, const Json& j, LoadContext& ctx);
  static Json Write(const Gradient& g, SaveContext&);
  static std::string Kind() { return "gradient"; }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, got " + JsonKind(j));
      return false;
    }
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope scope(ctx, i);
      ok = Codec<T>::Read(v[i], j[i], ctx) && ok;
    }
    return ok;
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(Codec<T>::Write(e, ctx));
    return out;
  }
  static std::string Kind() { return "list<" + Codec<T>::Kind() + ">"; }
};



// References to scene objects, components and data assets reach the world, which lives above
// the registry: their codecs are in engine/content/ObjectCodecs.h. Declared here so that a field
// of such a type cannot fall back to the record codec where that header is missing.
template <class T>
struct Codec<Ref<T>>;
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, std::remove_const_t<T>>>>;

}  // namespace engine
