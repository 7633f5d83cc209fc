#include "engine/ui/UiSystem.h"

#include <algorithm>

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
    if (dynamic_cast<const ILayoutGroup*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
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
  // Copy: driving a root moves rectangles, which runs no hooks, but stay safe anyway.
  const std::vector<Canvas*> roots = canvases_;
  for (Canvas* c : roots)
    if (c->isRootCanvas()) c->DriveRoot();
}

void UiSystem::LateFrame() { RebuildLayouts(); }

void UiSystem::RebuildLayouts() {
  std::vector<RectTransform*> roots;
  auto addRoot = [&roots](RectTransform* r) {
    if (r && std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
  };
  for (Component* c : layouts_)
    if (c->isActiveAndEnabled()) addRoot(LayoutRoot(dynamic_cast<RectTransform*>(&c->transform())));
  for (const Ref<RectTransform>& m : marked_)
    if (m && m->sceneObject().activeInHierarchy()) addRoot(LayoutRoot(m.get()));
  marked_.clear();
  // A root inside another root's subtree is rebuilt with it.
  std::vector<RectTransform*> outer;
  for (RectTransform* r : roots) {
    const bool nested = std::any_of(roots.begin(), roots.end(), [r](RectTransform* o) { return o != r && r->IsChildOf(*o); });
    if (!nested) outer.push_back(r);
  }
  for (RectTransform* r : outer) LayoutRebuilder::ForceRebuildLayoutImmediate(*r);

  const std::vector<Canvas*> canvases = canvases_;
  for (Canvas* c : canvases)
    if (c->isRootCanvas())
      if (RectTransform* rt = c->rectTransform()) rt->RefreshTree();
}

std::vector<Graphic*> UiSystem::ScreenDrawOrder() {
  std::vector<std::pair<DrawKey, Graphic*>> keyed;
  for (Graphic* g : graphics_) {
    if (!g->IsShown()) continue;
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
}

}  // namespace engine
