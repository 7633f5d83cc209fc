/*
 * Stores each transform's local pose and derives its world matrix and world rotation on demand,
 * walking up the parents. MarkChanged spreads dirty flags down the subtree after a change, and the
 * next read rebuilds only what it needs. World-space setters first convert their values to local
 * ones through the parent. SetParent moves an object between a parent's child list and the World's
 * root list, then brings its activity up to date.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TransformWatch.h"
#include "engine/core/World.h"

namespace engine {

Transform::~Transform() {
  if (watch_) watch_->Release(*this);
}

void Transform::MarkChanged() {
  // Children are dirty whenever their parent is; stop early where the subtree already is.
  worldDirty_ = true;
  rotationDirty_ = true;
  ++version_;
  moved_ = true;
  if (watch_ && !listed_) watch_->List(*this);
  // Stops at the first ancestor already flagged, which relies on everything above it being flagged
  // too. Code that clears moved_ has to keep that true.
  for (Transform* p = parent_; p && !p->moved_; p = p->parent_) p->moved_ = true;
  for (Transform* c : children_) c->MarkChanged();
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkChanged();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // x = 5, a local x of 1 lands at 7 in the parent.
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
  if (rotationDirty_) {
    // Built from quaternions rather than from the matrix, so scale cannot distort it.
    rotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
  }
  return rotation_;
}

Vector3 Transform::lossyScale() const {
  // Multiplied axis by axis without regard to rotation, so under a turned, unevenly scaled parent
  // the result is an approximation.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::LocalPositionFor(const Vector3& p) const {
  return parent_ ? Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(p, 1)) : p;
}

Quaternion Transform::LocalRotationFor(const Quaternion& q) const {
  return parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
}

void Transform::setPosition(const Vector3& p) {
  localPosition_ = LocalPositionFor(p);
  MarkChanged();
}

void Transform::setRotation(const Quaternion& q) {
  localRotation_ = LocalRotationFor(q);
  MarkChanged();
}

// One pass over the subtree for both: the parent's pose, which both are relative to, stays.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = LocalPositionFor(p);
  localRotation_ = LocalRotationFor(q);
  MarkChanged();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  const Quaternion r = math::Euler(eulerDegrees);
  // Order decides the axes: multiplying on the left turns about the world's, on the right about
  // the object's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& upDir) {
  const Vector3 dir = worldPoint - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(math::LookRotation(dir, upDir));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->IsChildOf(*this))) return;  // no cycles
  // The world pose has to be read before the links change; afterwards it would be measured against
  // the new parent.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  SceneObject& so = sceneObject();
  const bool wasActive = so.activeInHierarchy();
  ++parentChanges_;
  if (!parent_) so.world().DetachRoot(so);
  DetachFromParent();
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    so.scene_ = newParent->sceneObject().scene_;
  } else {
    so.world().AttachRoot(so);
  }
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(wp, 1));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      const Vector3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent axis keeps the
      // world value instead of dividing by zero.
      localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  MarkChanged();
  // Comes last because the hooks it can run should find the new parent and pose in place.
  so.HierarchyActivityMayHaveChanged(wasActive);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return sceneObject().world().RootSiblingIndex(sceneObject());
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    sceneObject().world().SetRootSiblingIndex(sceneObject(), index);
    return;
  }
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts positions with this transform taken out: moving A to 2 in A, B, C gives B, C,
  // A. There, 9 clamps to 2 and -1 to 0.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// Each path part must name a direct child of the match before it, and the first such sibling wins.
// An empty part, as after the slash in "a/", looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->sceneObject().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
