#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {
template <class T>
void Erase(std::vector<T*>& v, T* item) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

bool HasActiveLayoutGroup(const SceneObject& so) {
  for (const auto& c : so.components())
    if (ComponentAs<ILayoutGroup>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// Adds what a rebuild of `rect`'s subtree reads: each active rectangle's placement, the order
// of the children, which components are live and their layout settings. False when an element
// cannot tell its inputs.
bool AddLayoutInputs(RectTransform& rect, LayoutKey& key) {
  const SceneObject& so = rect.sceneObject();
  key.Add(so.instanceId());
  key.Add(so.activeInHierarchy());
  if (!so.activeInHierarchy()) return true;
  key.Add(rect.anchorMin());
  key.Add(rect.anchorMax());
  key.Add(rect.pivot());
  key.Add(rect.sizeDelta());
  key.Add(rect.anchoredPosition());
  key.Add(rect.localScale());
  key.Add(rect.localRotation());
  for (const auto& c : so.components()) {
    key.Add(c->instanceId());
    key.Add(c->isActiveAndEnabled());
    if (auto* e = ComponentAs<ILayoutElement>(c.get()); e && !e->AddLayoutInputs(key)) return false;
    if (auto* l = ComponentAs<ILayoutController>(c.get()); l && !l->AddLayoutInputs(key)) return false;
  }
  for (Transform* child : rect.children())
    if (auto* r = ComponentAs<RectTransform>(child); r && !AddLayoutInputs(*r, key)) return false;
  key.Add(rect.childCount());
  return true;
}

// The inputs of a layout root, its own size first (it may stretch with what lies above), in
// `key` (emptied first).
bool LayoutInputsOf(RectTransform& root, LayoutKey& key) {
  key.Clear();
  key.Add(root.rect().size());
  return AddLayoutInputs(root, key);
}

// The topmost rectangle of the chain of layout groups `rect` belongs to: rebuilding it covers
// every group that can change `rect`'s size.
RectTransform* LayoutRoot(RectTransform* rect) {
  if (!rect) return nullptr;
  for (RectTransform* p = rect->parentRect(); p && HasActiveLayoutGroup(p->sceneObject()); p = p->parentRect()) rect = p;
  return rect;
}
}  // namespace

void UiSystem::Add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::Remove(Canvas& c) { Erase(canvases_, &c); }
void UiSystem::Add(Graphic& g) {
  if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
}
void UiSystem::Remove(Graphic& g) { Erase(graphics_, &g); }
void UiSystem::AddLayout(Component& c) {
  if (std::find(layouts_.begin(), layouts_.end(), &c) == layouts_.end()) layouts_.push_back(&c);
}
void UiSystem::RemoveLayout(Component& c) { Erase(layouts_, &c); }

void UiSystem::MarkForRebuild(RectTransform& rect) { marked_.emplace_back(&rect); }

void UiSystem::BeginFrame() {
  // Driving a root moves rectangles, which runs no hooks: the list cannot change meanwhile.
  for (Canvas* c : canvases_)
    if (c->renderMode != Canvas::RenderMode::WorldSpace && c->isRootCanvas()) c->DriveRoot();
}

void UiSystem::LateFrame() { RebuildLayouts(); }

void UiSystem::RebuildLayouts() {
  // The roots in the order their controllers registered; sets keep the frame linear in them.
  std::vector<RectTransform*> roots;
  std::unordered_set<const Transform*> rootSet, asked;
  auto addRoot = [&](RectTransform* r) {
    if (r && rootSet.insert(r).second) roots.push_back(r);
  };
  for (Component* c : layouts_)
    if (c->isActiveAndEnabled()) addRoot(LayoutRoot(ComponentAs<RectTransform>(&c->transform())));
  for (const Ref<RectTransform>& m : marked_)
    if (m && m->sceneObject().activeInHierarchy()) {
      RectTransform* root = LayoutRoot(m.get());
      addRoot(root);
      // Marked: rebuilt whatever its inputs, with every root it lies in.
      for (const Transform* t = root; t; t = t->parent())
        if (rootSet.count(t)) asked.insert(t);
    }
  marked_.clear();
  // A root inside another root's subtree is rebuilt with it. A root whose inputs are those its
  // last rebuild left is skipped, unless it was marked; a root left out for a frame is rebuilt
  // when it is back.
  ++pass_;
  for (RectTransform* r : roots) {
    bool nested = false;
    for (const Transform* t = r->parent(); t && !nested; t = t->parent()) nested = rootSet.count(t) > 0;
    if (nested) continue;
    const bool known = LayoutInputsOf(*r, scratch_);
    auto [at, fresh] = built_.try_emplace(r->instanceId());
    BuiltInputs& built = at->second;
    const bool same = !fresh && built.pass + 1 == pass_ && built.key == scratch_;
    if (asked.count(r) || !known || !same) {
      LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
      ++rebuilds_;
      LayoutInputsOf(*r, scratch_);  // what the rebuild left is what next frame compares with
      built.key.swap(scratch_);
    }
    built.pass = pass_;
  }
  std::erase_if(built_, [this](const auto& entry) { return entry.second.pass != pass_; });

  // Settling moves rectangles, which runs no hooks: the list cannot change meanwhile. The moved
  // flag is read first: most canvases stood still, and it needs no look at their type.
  for (Canvas* c : canvases_) {
    Transform& t = c->transform();
    if (!t.movedSinceSettled()) continue;
    if (auto* rt = ComponentAs<RectTransform>(&t); rt && c->isRootCanvas()) rt->SettleMoved();
  }
}

std::vector<Graphic*> UiSystem::ScreenDrawOrder() {
  std::vector<std::pair<DrawKey, Graphic*>> keyed;
  for (Graphic* g : graphics_) {
    if (!g->isShown()) continue;
    Canvas* c = g->canvas();
    if (!c->isScreenSpace()) continue;
    keyed.emplace_back(g->drawKey(), g);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Graphic*> out;
  out.reserve(keyed.size());
  for (auto& [k, g] : keyed) out.push_back(g);
  return out;
}

void UiSystem::OnWorldTeardown() {
  canvases_.clear();
  graphics_.clear();
  layouts_.clear();
  marked_.clear();
  built_.clear();
}

}  // namespace engine
