/*
 * Turns a relative path into a typed asset: the path is checked and resolved, the JSON is parsed,
 * the named type is created through reflection and its fields are filled. Results are cached by
 * path without the extension, failures included, so a file is tried once per database. Pointers
 * handed out belong to the cache. The Resources functions forward to the database of the current
 * World.
 */
#include "engine/content/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/content/JsonText.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace fs = std::filesystem;

REFLECT_TYPE(Asset, void) {}
REFLECT_TYPE(Prefab, Asset) {}

Prefab::Prefab() : root_(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;
void Prefab::setRoot(const Json& root) { *root_ = root; }

AssetDatabase::AssetDatabase(World& world, std::string root) : world_(world), root_(std::move(root)) {}
AssetDatabase::~AssetDatabase() = default;

std::string AssetDatabase::Resolve(const std::string& relative) const {
  // Content names files by relative path; nothing it names may reach outside the assets folder.
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  // Judged by whole path parts: "a/../b" is refused even though it would stay inside, while a file
  // named "a..b" is accepted.
  for (const auto& part : rel)
    if (part == "..") return {};
  return (fs::path(root_) / rel).string();
}

bool AssetDatabase::ReadJson(const std::string& relative, Json& out, std::vector<ContentError>& problems) const {
  const std::string full = Resolve(relative);
  if (full.empty()) {
    problems.push_back({relative, "", "", "", "path leaves the assets folder", false});
    return false;
  }
  // Only a regular file is read: a folder would read as nothing, and a pipe would wait forever.
  std::error_code ec;
  // The error_code form reports trouble through the status instead of throwing.
  const fs::file_status status = fs::status(full, ec);
  if (!fs::exists(status)) {
    problems.push_back({relative, "", "", "", "file not found", false});
    return false;
  }
  if (fs::is_directory(status)) {
    problems.push_back({relative, "", "", "", "is a folder, not a file", false});
    return false;
  }
  if (!fs::is_regular_file(status)) {
    problems.push_back({relative, "", "", "", "is not a regular file", false});
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  std::stringstream buf;
  // Copying an empty file sets the fail bit on `buf`, not on `in`, so empty text goes on to the
  // parser instead of being reported as unreadable.
  if (in) buf << in.rdbuf();
  if (!in) {
    problems.push_back({relative, "", "", "", "cannot be read", false});
    return false;
  }
  return ParseJsonText(buf.str(), relative, out, problems);
}

Asset* AssetDatabase::LoadAsset(const std::string& path, std::vector<ContentError>* problems) {
  auto report = [&](const std::vector<ContentError>& ps) {
    if (problems)
      problems->insert(problems->end(), ps.begin(), ps.end());
    else
      for (auto& p : ps) (p.warning ? Log::Warning(p.ToString()) : Log::Error(p.ToString()));
  };
  std::string key = path;
  // "Wood" and "Wood.json" share one cache entry.
  if (key.size() > 5 && key.ends_with(".json")) key.resize(key.size() - 5);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // A cached failure repeats its problems on each request, whereas the warnings of a successful
    // load are reported only by the load that found them.
    if (it->second.failed) report(it->second.problems);
    return it->second.failed ? nullptr : it->second.asset.get();
  }
  // Entered before anything is read, so a request for the same key made during this load finds the
  // entry instead of starting over. The reference stays valid when nested loads add entries,
  // because unordered_map does not move its elements on a rehash.
  Entry& entry = cache_[key];
  const std::string file = key + ".json";
  Json doc;
  std::vector<ContentError> found;
  auto fail = [&]() -> Asset* {
    entry.failed = true;
    entry.problems = found;
    entry.asset.reset();
    report(found);
    return nullptr;
  };
  if (!ReadJson(file, doc, found)) return fail();
  if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
    found.push_back({file, "", "", "type", "an asset file is an object naming its \"type\"", false});
    return fail();
  }
  const std::string typeName = doc["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  // makeAsset is called just below, so a type without one is refused along with types that are not
  // assets.
  if (!type || type->category != TypeCategory::Asset || !type->makeAsset) {
    found.push_back({file, "", "", "type", "unknown asset type '" + typeName + "'", false});
    return fail();
  }
  entry.asset.reset(type->makeAsset());
  Asset* asset = entry.asset.get();
  asset->setType(type);
  asset->SetIdentity(key, fs::path(key).filename().string());
  LoadContext ctx(&world_, file);
  ctx.setStrict(world_.strictContent());
  ctx.SetObject(asset->name());
  // A prefab keeps its tree as raw JSON. Only the presence of a "root" object is checked here, so
  // mistakes deeper in the tree do not fail this load.
  if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
    if (!doc.contains("root") || !doc["root"].is_object()) {
      found.push_back({file, "", "", "root", "a prefab holds its object tree under \"root\"", false});
      return fail();
    }
    prefab->setRoot(doc["root"]);
  } else {
    // "type" is removed from a copy so that ReadRecord sees nothing but the asset's fields.
    Json fields = doc;
    fields.erase("type");
    ReadRecord(DataOf(asset), *type, fields, ctx);
    ctx.RunDeferred();
  }
  // Collected after RunDeferred, so errors found by deferred work also fail the asset. OnLoaded
  // therefore runs only on an asset whose fields and deferred work finished without errors;
  // warnings do not hold it back.
  found.insert(found.end(), ctx.problems().begin(), ctx.problems().end());
  if (ctx.hasErrors()) return fail();
  asset->OnLoaded();
  if (!found.empty()) report(found);  // warnings only
  return asset;
}

// A folder that is missing or refused by Resolve gives an empty list and no problem entry. Assets
// that fail to load are left out, with their problems reported by LoadAsset.
std::vector<Asset*> AssetDatabase::LoadFolder(const std::string& folder, std::vector<ContentError>* problems) {
  std::vector<Asset*> out;
  const std::string full = Resolve(folder);
  std::error_code ec;
  if (full.empty() || !fs::is_directory(full, ec)) return out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(full, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  for (const auto& n : names)
    if (Asset* a = LoadAsset(folder + "/" + n, problems)) out.push_back(a);
  return out;
}

Asset* Resources::LoadAny(const std::string& path) {
  // Without a current World the result is null. No problem list is passed on, so problems go to
  // the log.
  World* w = World::Current();
  return w ? w->assets().LoadAsset(path) : nullptr;
}

std::vector<Asset*> Resources::LoadFolder(const std::string& folder) {
  World* w = World::Current();
  return w ? w->assets().LoadFolder(folder) : std::vector<Asset*>{};
}

}  // namespace engine
