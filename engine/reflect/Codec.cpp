#include "engine/reflect/Codec.h"

#include <cstdio>

#include "engine/core/World.h"
#include "engine/content/AssetDatabase.h"

namespace engine {

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a true/false value";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "the whole number " + j.dump();
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::string: return "the text " + j.dump();
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "something unreadable";
  }
}

std::string OutOfRange(const Json& j, long double lo, long double hi) {
  char range[96];
  std::snprintf(range, sizeof range, "%.9Lg to %.9Lg", lo, hi);
  return "the number " + j.dump() + " is out of range (" + range + ")";
}

bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, size_t* count) {
  static const char* axes[] = {"x", "y", "z", "w"};
  if (j.is_object()) {
    size_t n = 0;
    for (size_t i = 0; i < maxN; ++i) {
      auto it = j.find(axes[i]);
      if (it == j.end()) continue;
      if (!it->is_number()) {
        ctx.Error(std::string("component '") + axes[i] + "' is not a number");
        return false;
      }
      FieldScope scope(ctx, axes[i]);
      if (!Codec<float>::Read(out[i], *it, ctx)) return false;
      n = i + 1;
    }
    if (count) *count = n;
    return true;
  }
  if (!j.is_array() || j.size() < minN || j.size() > maxN) {
    ctx.Error("expected a list of " + std::to_string(minN) + (minN == maxN ? "" : " to " + std::to_string(maxN)) +
              " numbers, got " + JsonKind(j) + (j.is_array() ? " of " + std::to_string(j.size()) : ""));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.Error("item " + std::to_string(i) + " is not a number");
      return false;
    }
    FieldScope scope(ctx, i);
    if (!Codec<float>::Read(out[i], j[i], ctx)) return false;
  }
  if (count) *count = j.size();
  return true;
}

bool Codec<Quaternion>::Read(Quaternion& q, const Json& j, LoadContext& ctx) {
  float v[4] = {0, 0, 0, 1};
  size_t n = 0;
  if (!ReadFloats(j, v, 3, 4, ctx, &n)) return false;
  if (n == 4)
    q = glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
  else
    q = math::Euler(v[0], v[1], v[2]);
  return true;
}

Json Codec<Quaternion>::Write(const Quaternion& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }

bool Codec<Color>::Read(Color& c, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
                    (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1);
    if (!ok) {
      ctx.Error("'" + s + "' is not a colour (#RRGGBB or #RRGGBBAA)");
      return false;
    }
    c = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, v, 3, 4, ctx)) return false;
  c = Color(v[0], v[1], v[2], v[3]);
  return true;
}

Json Codec<Color>::Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }

bool Codec<LayerMask>::Read(LayerMask& m, const Json& j, LoadContext& ctx) {
  if (j.is_number()) {
    // Negative numbers are masks too: -1 is every layer.
    long long bits = 0;
    if (!WholeNumber(j, bits) || bits < std::numeric_limits<int32_t>::min() ||
        bits > std::numeric_limits<uint32_t>::max()) {
      ctx.Error(OutOfRange(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
      return false;
    }
    m.value = static_cast<uint32_t>(bits);
    return true;
  }
  if (j.is_array()) {
    m.value = 0;
    for (const auto& e : j) {
      if (!e.is_string()) {
        ctx.Error("layer mask entries are layer names");
        return false;
      }
      auto layer = Layers::Find(e.get<std::string>());
      if (!layer) {
        ctx.Error("unknown layer '" + e.get<std::string>() + "'");
        return false;
      }
      m.value |= 1u << *layer;
    }
    return true;
  }
  ctx.Error("expected a layer mask (a number or a list of layer names), got " + JsonKind(j));
  return false;
}

bool Codec<AnimationCurve>::Read(AnimationCurve& c, const Json& j, LoadContext& ctx) {
  const Json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) {
    ctx.Error("expected a curve (a list of [time, value] keys), got " + JsonKind(j));
    return false;
  }
  std::vector<Keyframe> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    float v[4] = {0, 0, 0, 0};
    FieldScope scope(ctx, i);
    if (!ReadFloats(keys[i], v, 2, 4, ctx)) return false;
    out.push_back({v[0], v[1], v[2], v[3]});
  }
  c = AnimationCurve(std::move(out));
  return true;
}

Json Codec<AnimationCurve>::Write(const AnimationCurve& c, SaveContext&) {
  Json out = Json::array();
  for (const auto& k : c.keys) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return out;
}

bool Codec<Gradient>::Read(Gradient& g, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a gradient object with \"colors\" and \"alphas\", got " + JsonKind(j));
    return false;
  }
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  if (auto it = j.find("colors"); it != j.end()) {
    FieldScope scope(ctx, "colors");
    if (!it->is_array()) {
      ctx.Error("expected a list of [time, r, g, b]");
      return false;
    }
    for (const auto& k : *it) {
      float v[4];
      if (!ReadFloats(k, v, 4, 4, ctx)) return false;
      colors.push_back({Color(v[1], v[2], v[3]), v[0]});
    }
  }
  if (auto it = j.find("alphas"); it != j.end()) {
    FieldScope scope(ctx, "alphas");
    if (!it->is_array()) {
      ctx.Error("expected a list of [time, alpha]");
      return false;
    }
    for (const auto& k : *it) {
      float v[2];
      if (!ReadFloats(k, v, 2, 2, ctx)) return false;
      alphas.push_back({v[1], v[0]});
    }
  }
  g.SetKeys(std::move(colors), std::move(alphas));
  if (auto it = j.find("mode"); it != j.end()) {
    FieldScope scope(ctx, "mode");
    if (*it != "Fixed" && *it != "Blend") {
      ctx.Error("a gradient's mode is \"Blend\" or \"Fixed\", got " + JsonKind(*it));
      return false;
    }
    g.mode = *it == "Fixed" ? GradientMode::Fixed : GradientMode::Blend;
  }
  return true;
}

Json Codec<Gradient>::Write(const Gradient& g, SaveContext&) {
  Json colors = Json::array(), alphas = Json::array();
  for (const auto& k : g.colorKeys) colors.push_back(Json::array({k.time, k.color.r, k.color.g, k.color.b}));
  for (const auto& k : g.alphaKeys) alphas.push_back(Json::array({k.time, k.alpha}));
  return Json{{"colors", colors}, {"alphas", alphas}, {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

// The outside object a clone points at, by its index among the clone's externals.
SceneObject* ResolveExternalRef(const Json& ext, LoadContext& ctx, std::string* componentName, int* index) {
  const auto& outside = ctx.externals();
  size_t i = 0;
  if (!WholeNumber(ext, i)) {
    ctx.Error("an outside reference is a number, got " + JsonKind(ext));
    return nullptr;
  }
  if (i >= outside.size() || !outside[i] || !outside[i]->object) return nullptr;  // the outside target is gone
  Object* o = outside[i]->object;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) {
    // Point at that very component: name its type and its rank among the same type.
    SceneObject& so = c->sceneObject();
    if (componentName) *componentName = c->type().name;
    int rank = 0;
    for (auto& other : so.components()) {
      if (other.get() == c) break;
      if (other->type().IsA(c->type())) ++rank;
    }
    if (index) *index = rank;
    return &so;
  }
  return nullptr;
}

SceneObject* ResolveObjectRef(const Json& j, LoadContext& ctx, std::string* componentName, int* index) {
  // {"ext": n} is written only by cloning, for objects outside the copied tree; files never hold it.
  if (ctx.allowsExternals() && j.is_object() && j.contains("ext"))
    return ResolveExternalRef(j["ext"], ctx, componentName, index);
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
    ctx.Error("expected a reference {\"ref\": \"<object id>\"} or null, got " +
              (j.is_object() ? j.dump() : JsonKind(j)));
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ref" && it.key() != "component" && it.key() != "index") {
      ctx.Error("a reference has \"ref\", \"component\" and \"index\", not '" + it.key() + "'");
      return nullptr;
    }
  const std::string id = j["ref"].get<std::string>();
  if (auto it = j.find("component"); it != j.end()) {
    if (!it->is_string() || !TypeRegistry::Get().Find(it->get<std::string>())) {
      ctx.Error("reference names unknown component type " + it->dump());
      return nullptr;
    }
    if (componentName) *componentName = it->get<std::string>();
  }
  if (auto it = j.find("index"); it != j.end()) {
    int rank = 0;
    if (!WholeNumber(*it, rank) || rank < 0) {
      ctx.Error("a reference's index is a whole number from 0, got " + JsonKind(*it));
      return nullptr;
    }
    if (index) *index = rank;
  }
  auto it = ctx.ids().find(id);
  if (it == ctx.ids().end()) {
    ctx.Error("reference to missing object '" + id + "'");
    return nullptr;
  }
  return it->second;
}

Json WriteObjectRef(const Object* target, SaveContext& ctx) {
  if (!target) return nullptr;
  const Object* key = target;
  const auto* comp = dynamic_cast<const Component*>(target);
  if (comp) key = &comp->sceneObject();
  const std::string local = ctx.LocalId(key);
  if (local.empty()) return Json{{"ext", ctx.External(target)}};
  Json out{{"ref", local}};
  if (comp) {
    int rank = 0;
    for (auto& other : comp->sceneObject().components()) {
      if (other.get() == comp) break;
      if (other->type().IsA(comp->type())) ++rank;
    }
    out["component"] = comp->type().name;
    out["index"] = rank;
  }
  return out;
}

Asset* ResolveAssetRef(const Json& j, const TypeInfo& type, LoadContext& ctx) {
  std::string path;
  if (j.is_string())
    path = j.get<std::string>();
  else {
    ctx.Error("expected an asset path, got " + JsonKind(j));
    return nullptr;
  }
  World* w = ctx.world() ? ctx.world() : World::Current();
  if (!w) {
    ctx.Error("no world to load asset '" + path + "' into");
    return nullptr;
  }
  std::vector<ContentError> problems;
  Asset* a = w->assets().LoadAsset(path, &problems);
  for (auto& p : problems) {
    if (p.warning)
      ctx.Warning(p.ToString());
    else
      ctx.Error("asset '" + path + "' did not load: " + p.ToString());
  }
  if (!a) {
    if (problems.empty()) ctx.Error("asset '" + path + "' not found");
    return nullptr;
  }
  if (!a->type().IsA(type)) {
    ctx.Error("asset '" + path + "' is a " + a->type().name + ", not a " + type.name);
    return nullptr;
  }
  return a;
}

bool ReadRecord(void* obj, const TypeInfo& type, const Json& j, LoadContext& ctx) {
  if (type.category == TypeCategory::Unregistered) {
    ctx.Error("type " + type.name + " is not declared for data");
    return false;
  }
  if (!j.is_object()) {
    ctx.Error("expected an object with the fields of " + type.name + ", got " + JsonKind(j));
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* f = type.FindField(it.key());
    FieldScope scope(ctx, it.key());
    if (!f || (f->markers & kHideInData)) {
      ctx.Unknown(type.name + " has no field '" + it.key() + "'");
      continue;
    }
    if ((f->markers & kNotNegative) && it->is_number() && it->get<double>() < 0) {
      ctx.Error("must not be negative, got " + it->dump());
      ok = false;
      continue;
    }
    try {
      ok = f->read(obj, it.value(), ctx) && ok;
    } catch (const std::exception& e) {
      // A field reader that meets data it did not foresee fails that field, not the load.
      ctx.Error(std::string("unreadable value: ") + e.what());
      ok = false;
    }
  }
  return ok;
}

Json WriteRecord(const void* obj, const TypeInfo& type, SaveContext& ctx) {
  Json out = Json::object();
  for (const FieldInfo* f : type.AllFields())
    if (!(f->markers & kHideInData)) out[f->name] = f->write(obj, ctx);
  return out;
}

}  // namespace engine
