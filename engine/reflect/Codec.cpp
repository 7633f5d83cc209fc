/*
 * Turns JSON into engine values and back: small codecs handle rotations, colours, curves and
 * gradients, and the record functions walk a type's registered fields, calling each field's own
 * reader or writer. ReadFloats does the number reading for the codecs here. A failing reader
 * reports to the LoadContext and returns false, while FieldScope objects mark which field or item
 * is being read. Each writer produces a form that its reader accepts.
 */
#include "engine/reflect/Codec.h"

#include <algorithm>

#include <cstdio>


namespace engine {

// Worded to follow "got" in an error message. Numbers and text are quoted in full; lists and
// objects are named by kind only, which keeps the message short.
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
  // Nine significant digits: limits of 0 and 255 print as "0 to 255", while 2147483647 is rounded
  // to 2.14748365e+09.
  std::snprintf(range, sizeof range, "%.9Lg to %.9Lg", lo, hi);
  return "the number " + j.dump() + " is out of range (" + range + ")";
}

// Accepts a list of minN to maxN numbers or an object with axis names; `maxN` may be at most 4,
// the number of names. In an object, an absent axis leaves out[i] as the caller set it, and minN
// is not applied. On failure, earlier items may already have been written to `out`.
bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx, size_t* count) {
  static const char* axes[] = {"x", "y", "z", "w"};
  if (j.is_object()) {
    size_t n = 0;
    for (size_t i = 0; i < maxN; ++i) {
      auto it = j.find(axes[i]);
      if (it == j.end()) continue;
      // Tested before the scope opens, since this message names the axis itself.
      if (!it->is_number()) {
        ctx.Error(std::string("component '") + axes[i] + "' is not a number");
        return false;
      }
      FieldScope scope(ctx, axes[i]);
      if (!Codec<float>::Read(out[i], *it, ctx)) return false;
      // One past the last axis found, not how many were found: {"x": 1, "z": 3} gives 3.
      n = i + 1;
    }
    if (count) *count = n;
    return true;
  }
  if (!j.is_array() || j.size() < minN || j.size() > maxN) {
    // With limits 3 and 4, a list of two reads "expected a list of 3 to 4 numbers, got a list of
    // 2".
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
  // Four numbers are x, y, z, w, and the constructor takes w first; normalizing makes up for
  // rounded or hand-typed values. Fewer are Euler angles, so {"y": 90} has a count of 2 and
  // becomes Euler(0, 90, 0).
  if (n == 4)
    q = glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
  else
    q = math::Euler(v[0], v[1], v[2]);
  return true;
}

// Four numbers, so that Read takes them as a quaternion and not as angles.
Json Codec<Quaternion>::Write(const Quaternion& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }

bool Codec<Color>::Read(Color& c, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length is checked first, so the alpha digits are read only from the nine-character form;
    // otherwise `a` stays 255. "#FF8000" gives 255, 128, 0, which is about (1, 0.502, 0, 1).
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
  // A list of three numbers keeps the alpha of 1 set here.
  float v[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, v, 3, 4, ctx)) return false;
  c = Color(v[0], v[1], v[2], v[3]);
  return true;
}

Json Codec<Color>::Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }


bool Codec<AnimationCurve>::Read(AnimationCurve& c, const Json& j, LoadContext& ctx) {
  // Either a bare list or an object holding one under "keys". The contains test must come first,
  // because operator[] on a const Json may not be given a missing key.
  const Json& keys = j.is_object() && j.contains("keys") ? j["keys"] : j;
  if (!keys.is_array()) {
    ctx.Error("expected a curve (a list of [time, value] keys), got " + JsonKind(j));
    return false;
  }
  std::vector<Keyframe> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Tangents start at zero, so the key [0.5, 1] is time 0.5, value 1 and flat on both sides.
    float v[4] = {0, 0, 0, 0};
    FieldScope scope(ctx, i);
    if (!ReadFloats(keys[i], v, 2, 4, ctx)) return false;
    out.push_back({v[0], v[1], v[2], v[3]});
  }
  // Assigned only once every key has been read, so a bad key leaves the old curve in place.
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
      // The JSON puts time first and the key struct puts it last: [0.5, 1, 0, 0] is red at 0.5.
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
  // A list absent from the JSON is passed on empty.
  g.SetKeys(std::move(colors), std::move(alphas));
  // Without a "mode" entry, this reader does not assign g.mode.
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





bool ReadRecord(void* obj, const TypeInfo& type, const Json& j, LoadContext& ctx) { return ReadRecord(obj, type, j, ctx, {}); }

// Walks the keys of the JSON, not the fields of the type, so a field the data does not mention
// keeps what `obj` already holds. `obj` must point to an object of the type that `type` describes.
// Keys in `skip` are passed over without a report.
bool ReadRecord(void* obj, const TypeInfo& type, const Json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> skip) {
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
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    const FieldInfo* f = type.FindField(it.key());
    FieldScope scope(ctx, it.key());
    // A hidden field is reported just like one that does not exist. Neither makes the result
    // false.
    if (!f || (f->markers & kHideInData)) {
      ctx.Unknown(type.name + " has no field '" + it.key() + "'");
      continue;
    }
    // Tested before the reader runs, so a refused number leaves the field unchanged. Values of
    // other kinds go straight to the reader.
    if ((f->markers & kNotNegative) && it->is_number() && it->get<double>() < 0) {
      ctx.Error("must not be negative, got " + it->dump());
      ok = false;
      continue;
    }
    try {
      // The read stands left of `&& ok` so that it still runs after an earlier field failed; one
      // load then reports every bad field.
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
