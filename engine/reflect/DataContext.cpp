/*
 * Collects the problems found while reading data, each stamped with the file, object, component
 * and field path current when it was reported. The path is a stack that callers push and pop in
 * pairs, and deferred work gets its saved location back before it runs.
 */
#include "engine/reflect/DataContext.h"

namespace engine {

void LoadContext::PushField(const std::string& name) { fields_.push_back(name); }
void LoadContext::PushIndex(size_t i) { fields_.push_back("[" + std::to_string(i) + "]"); }
void LoadContext::PopField() {
  if (!fields_.empty()) fields_.pop_back();
}

std::string LoadContext::fieldPath() const {
  std::string s;
  for (const auto& f : fields_) {
    // An index attaches directly to the name before it: items, [2], name becomes items[2].name.
    if (!s.empty() && f[0] != '[') s += '.';
    s += f;
  }
  return s;
}

void LoadContext::Error(const std::string& reason) {
  problems_.push_back({file_, object_, component_, fieldPath(), reason, false});
}

void LoadContext::Warning(const std::string& reason) {
  problems_.push_back({file_, object_, component_, fieldPath(), reason, true});
}

void LoadContext::Unknown(const std::string& reason) {
  if (strict_)
    Error(reason);
  else
    Warning(reason);
}

bool LoadContext::hasErrors() const {
  for (const auto& p : problems_)
    if (!p.warning) return true;
  return false;
}

void LoadContext::Defer(std::function<void(LoadContext&)> fn) {
  deferred_.push_back({object_, component_, fields_, std::move(fn)});
}

void LoadContext::RunDeferred() {
  // Deferred work may defer more (an event list inside a record, say): run until none is left.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out first, because fn may call Defer, which can reallocate deferred_ and leave a
    // reference into it dangling.
    Deferred d = std::move(deferred_[i]);
    object_ = d.object;
    component_ = d.component;
    fields_ = d.fields;
    // An item that throws a std::exception becomes an error at its own location, and the items
    // after it still run.
    try {
      d.fn(*this);
    } catch (const std::exception& e) {
      Error(std::string("unreadable value: ") + e.what());
    }
  }
  deferred_.clear();
  fields_.clear();
}

std::string SaveContext::LocalId(const Object* o) const {
  auto it = localIds_.find(o);
  return it == localIds_.end() ? std::string() : it->second;
}

int SaveContext::External(const Object* o) {
  externals_.push_back(o->control());
  return static_cast<int>(externals_.size()) - 1;
}

}  // namespace engine
