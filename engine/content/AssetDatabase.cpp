/*
 * Turns JSON files under one root folder into cached Asset objects, with an optional head start
 * from background threads. LoadAsset looks in the cache, gets the document through ReadJson, finds
 * the type it names, builds the asset and fills it from the remaining fields. ReadJson first tries
 * TakePrefetched and falls back to ReadJsonNow, which the workers use as well. The prefetch map,
 * its queue and the stop flag are shared between threads under prefetchMutex_; the asset cache has
 * no lock of its own. Failures travel as ContentError lists to the caller or the log.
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
#include "engine/platform/System.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace fs = std::filesystem;

REFLECT_TYPE(Asset, void) {}
REFLECT_TYPE(Prefab, Asset) {}

// root_ is allocated once and setRoot replaces only its contents, so root() can always dereference
// it.
Prefab::Prefab() : root_(std::make_unique<Json>()) {}
Prefab::~Prefab() = default;
void Prefab::setRoot(const Json& root) { *root_ = root; }
void Prefab::setRoot(Json&& root) { *root_ = std::move(root); }

// One file read ahead: queued until a thread (or the first asker) takes it, then parsed.
struct AssetDatabase::Parsed {
  // Read and changed under prefetchMutex_. The other members are filled without the lock by the
  // worker that set Parsing, and read by an asker only after Done.
  enum class State { Queued, Parsing, Done } state = State::Queued;
  bool ok = false;
  Json doc;
  std::vector<ContentError> problems;
  // The file as it was when it was read: a parse of an older version is not used.
  fs::file_time_type written;
  std::uintmax_t size = 0;
};

namespace {

// Each call gets its own error code, since a success in the second would clear an error from the
// first. A file that can no longer be examined counts as changed. Comparing the size as well
// catches an edit too quick for the timestamp to show, if the length differs.
bool Unchanged(const std::string& full, fs::file_time_type written, std::uintmax_t size) {
  std::error_code ec, ec2;
  const auto nowWritten = fs::last_write_time(full, ec);
  const auto nowSize = fs::file_size(full, ec2);
  return !ec && !ec2 && nowWritten == written && nowSize == size;
}

}  // namespace

AssetDatabase::AssetDatabase(World& world, std::string root) : world_(world), root_(std::move(root)) {}
AssetDatabase::~AssetDatabase() { StopPrefetch(); }

void AssetDatabase::PrefetchAll(int threads) {
  if (!system::HasThreads() || !prefetchThreads_.empty()) return;
  std::vector<std::pair<std::uintmax_t, std::string>> files;
  std::error_code ec;
  // An error while walking ends the loop, not the prefetch: files found so far are still queued,
  // and the others are read when asked for.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->path().extension() != ".json") continue;
    const std::uintmax_t size = it->file_size(fileEc);
    // The relative path with forward slashes is the map key, so a ReadJson call finds the parse
    // only if it spells the path the same way.
    if (!fileEc) files.emplace_back(size, it->path().lexically_relative(root_).generic_string());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  {
    std::lock_guard lock(prefetchMutex_);
    for (auto& [size, relative] : files) {
      prefetched_.emplace(relative, std::make_unique<Parsed>());
      prefetchQueue_.push_back(relative);
    }
  }
  // Started after the queue is filled, because a worker that finds it empty exits for good.
  for (int i = 0; i < threads; ++i) prefetchThreads_.emplace_back([this] { PrefetchWorker(); });
}

void AssetDatabase::PrefetchWorker() {
  std::unique_lock lock(prefetchMutex_);
  while (!stopPrefetch_ && !prefetchQueue_.empty()) {
    const std::string relative = std::move(prefetchQueue_.front());
    prefetchQueue_.pop_front();
    auto it = prefetched_.find(relative);
    if (it == prefetched_.end() || it->second->state != Parsed::State::Queued) continue;  // taken by an asker
    Parsed& p = *it->second;  // stays put: entries are erased only once Done
    p.state = Parsed::State::Parsing;
    // Parsing runs unlocked so that other workers and askers can go on; the Parsing state keeps
    // them off this entry.
    lock.unlock();
    const std::string full = Resolve(relative);
    std::error_code ec, ec2;
    // Stamped before the read, so a write that lands during it makes Unchanged fail later and the
    // parse is discarded.
    p.written = fs::last_write_time(full, ec);
    p.size = fs::file_size(full, ec2);
    p.ok = !ec && !ec2 && ReadJsonNow(relative, p.doc, p.problems);
    lock.lock();
    p.state = Parsed::State::Done;
    prefetchDone_.notify_all();
  }
}

void AssetDatabase::StopPrefetch() {
  {
    std::lock_guard lock(prefetchMutex_);
    stopPrefetch_ = true;
  }
  // A worker checks the flag between files, so this may wait for one parse to finish. It must
  // happen before the members the workers use are destroyed.
  for (auto& t : prefetchThreads_) t.join();
  prefetchThreads_.clear();
}

bool AssetDatabase::TakePrefetched(const std::string& relative, Json& out, std::vector<ContentError>& problems) const {
  std::unique_lock lock(prefetchMutex_);
  auto it = prefetched_.find(relative);
  if (it == prefetched_.end()) return false;
  if (it->second->state == Parsed::State::Queued) {
    prefetched_.erase(it);  // nobody is on it yet: quicker to parse it here than to wait
    return false;
  }
  const Parsed* waiting = it->second.get();
  prefetchDone_.wait(lock, [waiting] { return waiting->state == Parsed::State::Done; });
  // Moved out of the map under the lock, so the file check and the copying of results can run
  // without it.
  std::unique_ptr<Parsed> p = std::move(it->second);
  prefetched_.erase(it);
  lock.unlock();
  // A failed parse is dropped along with its problems; the caller's own read then reports them
  // once.
  if (!p->ok || !Unchanged(Resolve(relative), p->written, p->size)) return false;  // read again, as asked
  out = std::move(p->doc);
  problems.insert(problems.end(), p->problems.begin(), p->problems.end());
  return true;
}

std::string AssetDatabase::Resolve(const std::string& relative) const {
  // Content names files by relative path; nothing it names may reach outside the assets folder.
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return {};
  // Refuses any ".." part, even in a path such as "A/../B" that would stay inside.
  for (const auto& part : rel)
    if (part == "..") return {};
  return (fs::path(root_) / rel).string();
}

bool AssetDatabase::ReadJson(const std::string& relative, Json& out, std::vector<ContentError>& problems) const {
  if (TakePrefetched(relative, out, problems)) return true;
  return ReadJsonNow(relative, out, problems);
}

bool AssetDatabase::ReadJsonNow(const std::string& relative, Json& out, std::vector<ContentError>& problems) const {
  const std::string full = Resolve(relative);
  if (full.empty()) {
    problems.push_back({relative, "", "", "", "path leaves the assets folder", false});
    return false;
  }
  // Only a regular file is read: a folder would read as nothing, and a pipe would wait forever.
  std::error_code ec;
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
  // An empty file sets the fail bit on buf, not on in, so it passes the check below and the parser
  // reports it as invalid JSON.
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
  // "GameMaterial/Wood.json" and "GameMaterial/Wood" thus share one cache entry.
  if (key.size() > 5 && key.ends_with(".json")) key.resize(key.size() - 5);
  if (auto it = cache_.find(key); it != cache_.end()) {
    // A failed asset is not read again, but its stored problems are reported to each new asker.
    if (it->second.failed) report(it->second.problems);
    return it->second.failed ? nullptr : it->second.asset.get();
  }
  // The entry exists before the file is read. References into an unordered_map survive later
  // insertions, so this one stays valid if loading this asset adds others to the cache.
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
  // The name must belong to a type of the Asset category that has a factory; other registered
  // types are refused as unknown.
  if (!type || type->category != TypeCategory::Asset || !type->makeAsset) {
    found.push_back({file, "", "", "type", "unknown asset type '" + typeName + "'", false});
    return fail();
  }
  entry.asset.reset(type->makeAsset());
  Asset* asset = entry.asset.get();
  asset->setType(type);
  // The name is the last part of the key: "GameMaterial/Wood" is named "Wood".
  asset->SetIdentity(key, fs::path(key).filename().string());
  LoadContext ctx(&world_, file);
  ctx.setStrict(world_.strictContent());
  ctx.SetObject(asset->name());
  if (auto* prefab = dynamic_cast<Prefab*>(asset)) {
    if (!doc.contains("root") || !doc["root"].is_object()) {
      found.push_back({file, "", "", "root", "a prefab holds its object tree under \"root\"", false});
      return fail();
    }
    // The tree is stored unread, so mistakes inside it are not found here.
    prefab->setRoot(std::move(doc["root"]));
  } else {
    Json fields = doc;
    // Already used to choose the class, so it is taken out before the rest is read as fields.
    fields.erase("type");
    ReadRecord(DataOf(asset), *type, fields, ctx);
    // Object references are only queued while fields are read. They have to be resolved before the
    // problems are collected below, since resolving can add errors.
    ctx.RunDeferred();
  }
  found.insert(found.end(), ctx.problems().begin(), ctx.problems().end());
  if (ctx.hasErrors()) return fail();
  // Reached only without errors, so OnLoaded does not run on an asset that is about to be dropped.
  asset->OnLoaded();
  if (!found.empty()) report(found);  // warnings only
  return asset;
}

std::vector<Asset*> AssetDatabase::LoadFolder(const std::string& folder, std::vector<ContentError>* problems) {
  std::vector<Asset*> out;
  const std::string full = Resolve(folder);
  std::error_code ec;
  // A missing or refused folder gives an empty list and reports no problem.
  if (full.empty() || !fs::is_directory(full, ec)) return out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(full, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting makes the load order and the result repeatable.
  std::sort(names.begin(), names.end());
  for (const auto& n : names)
    if (Asset* a = LoadAsset(folder + "/" + n, problems)) out.push_back(a);
  return out;
}

// Without a current World the result is null. No problem list is passed on, so failures go to the
// log.
Asset* Resources::LoadAny(const std::string& path) {
  World* w = World::Current();
  return w ? w->assets().LoadAsset(path) : nullptr;
}

std::vector<Asset*> Resources::LoadFolder(const std::string& folder) {
  World* w = World::Current();
  return w ? w->assets().LoadFolder(folder) : std::vector<Asset*>{};
}

}  // namespace engine
