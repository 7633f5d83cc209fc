#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

REFLECT_ENUM(RectAxis, {"Horizontal", 0}, {"Vertical", 1});
REFLECT_ENUM(RectEdge, {"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3});

REFLECT_TYPE(RectTransform, Transform) {
  t.property<Vector2>("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
  t.property<Vector2>("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
  t.property<Vector2>("pivot", &RectTransform::pivot, &RectTransform::setPivot);
  t.property<Vector2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
  t.property<Vector2>("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  // Shadows the plain transform's field so copies keep their anchored placement.
  t.property<Vector3>("localPosition", &RectTransform::dataLocalPosition, &RectTransform::restateLocalPosition);
}

RectTransform* RectTransform::Of(Transform* t) { return t ? ComponentAs<RectTransform>(t) : nullptr; }
RectTransform* RectTransform::parentRect() const { return Of(parent()); }

uint64_t RectTransform::ParentId() const { return parent() ? parent()->instanceId() : 0; }

Vector2 RectTransform::ParentSize() const {
  const RectTransform* p = parentRect();
  return p ? p->rect().size() : Vector2(0.0f);
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return Vector2(0.0f);
  const Rect pr = p->rect();
  const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * a;
}

Rect RectTransform::rect() const {
  const Vector2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect(-pivot_ * size, size);
}

void RectTransform::Adopt() const {
  const Vector3 lp = localPosition();
  const Vector2 local(lp.x, lp.y);
  if (restated_ && local == *restated_) {
    // Copied data restating the original's localPosition: the anchored position stands, and
    // the restated value counts as seen until the next sync rewrites it.
    restated_.reset();
    syncedLocal_ = local;
    syncedRef_ = local - anchored_;
    syncedParent_ = ParentId();
    synced_ = true;
    return;
  }
  if (synced_ ? local == syncedLocal_ : local == Vector2(0.0f)) return;
  // The move was made against the parent rectangle of the last sync, unless the element has
  // changed parent since (SetParent keeping the world pose), when it was made against the new one.
  const bool sameParent = synced_ && ParentId() == syncedParent_;
  const Vector2 ref = sameParent ? syncedRef_ : AnchorReference();
  anchored_ = local - ref;
  syncedLocal_ = local;
  syncedRef_ = ref;
  syncedParent_ = ParentId();
  synced_ = true;
}

void RectTransform::Sync() {
  Adopt();
  const Vector2 ref = AnchorReference();
  const Vector2 want = ref + anchored_;
  const Vector3 lp = localPosition();
  if (lp.x != want.x || lp.y != want.y) setLocalPosition(Vector3(want, lp.z));
  syncedLocal_ = want;
  syncedRef_ = ref;
  syncedParent_ = ParentId();
  synced_ = true;
}

void RectTransform::PropagateToChildren() {
  for (Transform* c : children()) {
    auto* r = ComponentAs<RectTransform>(c);
    if (!r) continue;
    r->Sync();
    // A child stretched over part of us changes size with us, and so moves its own children.
    if (r->anchorMin_ != r->anchorMax_) r->PropagateToChildren();
  }
}

template <class Fn>
void RectTransform::Edit(Fn&& change) {
  Adopt();
  const Rect before = rect();
  change();
  Sync();
  if (rect() != before) PropagateToChildren();
}

Vector2 RectTransform::anchoredPosition() const {
  Adopt();
  return anchored_;
}

void RectTransform::setAnchorMin(Vector2 v) {
  Edit([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(Vector2 v) {
  Edit([&] { anchorMax_ = v; });
}
void RectTransform::setPivot(Vector2 v) {
  Edit([&] { pivot_ = v; });
}
void RectTransform::setSizeDelta(Vector2 v) {
  Edit([&] { sizeDelta_ = v; });
}
void RectTransform::setAnchoredPosition(Vector2 v) {
  Edit([&] { anchored_ = v; });
}
void RectTransform::setAnchoredPosition3D(Vector3 v) {
  setAnchoredPosition(Vector2(v));
  const Vector3 lp = localPosition();
  if (lp.z != v.z) setLocalPosition(Vector3(lp.x, lp.y, v.z));
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int i = static_cast<int>(axis);
  const float stretch = ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
  Edit([&] { sizeDelta_[i] = size - stretch; });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  Refresh();
  std::array<Vector3, 4> c = GetLocalCorners();
  const Matrix4& m = localToWorldMatrix();
  for (Vector3& p : c) p = Vector3(m * Vector4(p, 1.0f));
  return c;
}

Rect RectTransform::GetWorldRect() {
  const auto c = GetWorldCorners();
  Vector2 lo(c[0]), hi(c[0]);
  for (const Vector3& p : c) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) {
  Refresh();
  // Screen-space UI lies in the plane z = 0 seen straight on; a tilted element is hit where the
  // line through the screen point along z meets its plane.
  const Vector3 normal = forward();
  const Vector3 dir(0, 0, 1);
  const float facing = glm::dot(dir, normal);
  if (std::abs(facing) < 1e-6f) return false;
  const Vector3 origin(screenPoint, 0.0f);
  const float t = glm::dot(position() - origin, normal) / facing;
  localPoint = Vector2(InverseTransformPoint(origin + dir * t));
  return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) {
  Vector2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Refresh() {
  // From the top down: each rectangle is placed in its parent's up-to-date rectangle.
  if (RectTransform* p = parentRect())
    p->Refresh();
  else if (Canvas* c = sceneObject().GetComponent<Canvas>())
    c->DriveRoot();
  Sync();
}

// Syncs the moved, active rectangles below `t`, parents first. A flag is cleared after the
// children, whose syncs may set it again. An inactive part keeps its flag: activation marks it
// moved again anyway (SceneObject).
void RectTransform::SettleMovedBelow(Transform& t) {
  for (Transform* c : t.children()) {
    auto* r = ComponentAs<RectTransform>(c);
    if (!r || !r->movedSinceSettled() || !r->sceneObject().activeInHierarchy()) continue;
    r->Sync();
    SettleMovedBelow(*r);
    r->clearMoved();
  }
}

void RectTransform::SettleMoved() {
  if (!movedSinceSettled()) return;
  Refresh();
  SettleMovedBelow(*this);
  clearMoved();
}

void RectTransform::DriveAsScreen(const Vector2& center, const Vector2& size, float scale) {
  const Vector3 wantScale(scale, scale, 1.0f);
  if (localScale() != wantScale) setLocalScale(wantScale);
  if (localRotation() != Quaternion(1, 0, 0, 0)) setLocalRotation(Quaternion(1, 0, 0, 0));
  // Under a plain parent the centre is expressed in the parent's space.
  const Vector2 local = parent() ? Vector2(parent()->InverseTransformPoint(Vector3(center, 0.0f))) : center;
  if (anchorMin_ == Vector2(0.0f) && anchorMax_ == Vector2(0.0f) && pivot_ == Vector2(0.5f) && sizeDelta_ == size &&
      anchoredPosition() == local)
    return;
  Edit([&] {
    anchorMin_ = anchorMax_ = Vector2(0.0f);
    pivot_ = Vector2(0.5f);
    sizeDelta_ = size;
    anchored_ = local;
  });
}

void RectTransform::Awake() {
  // The object is fully built (scene or copy): settle the data's placement.
  Adopt();
  restated_.reset();
  Sync();
}

Vector3 RectTransform::dataLocalPosition() const { return localPosition(); }

void RectTransform::restateLocalPosition(Vector3 v) {
  const Vector3 lp = localPosition();
  if (lp.z != v.z) setLocalPosition(Vector3(lp.x, lp.y, v.z));
  restated_ = Vector2(v);
}

}  // namespace engine
