#pragma once
// Position, rotation and scale of a SceneObject relative to its parent. World values are
// computed on demand and cached; moving a transform marks its whole subtree as changed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class TransformWatch;

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local values (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalScale(const Vector3& s);
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(math::Euler(e)); }

  // World values.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  Vector3 lossyScale() const;
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  void setEulerAngles(const Vector3& e) { setRotation(math::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  void setForward(const Vector3& f) { setRotation(math::LookRotation(f)); }

  const Matrix4& localToWorldMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));
  void LookAt(const Transform& target) { LookAt(target.position()); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  Transform* Find(const std::string& path) const;  // "Child/Grandchild"
  Transform* root();
  bool IsChildOf(const Transform& other) const;

  // Bumped whenever the world pose changes (here or above); physics compares it to know when
  // code has moved a body.
  uint64_t version() const { return version_; }
  // Counts SetParent calls that changed a parent, in every world.
  static uint64_t parentChangeCount() { return parentChanges_; }
  // Whether this transform or one below it moved since the flag was last cleared (the UI
  // settles only the moved parts of its trees this way).
  bool movedSinceSettled() const { return moved_; }
  void clearMoved() { moved_ = false; }

 private:
  friend class SceneObject;
  friend class World;
  friend class Lifecycle;
  friend class TransformWatch;
  void MarkChanged();
  // The local position and rotation that put this transform at world `p` and `q`.
  Vector3 LocalPositionFor(const Vector3& p) const;
  Quaternion LocalRotationFor(const Quaternion& q) const;
  void DetachFromParent();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4 world_{1.0f};
  mutable bool worldDirty_ = true;
  // The world rotation, kept like the matrix: physics and movement ask for it many times a
  // step, and working it out walks every parent.
  mutable Quaternion rotation_{1, 0, 0, 0};
  mutable bool rotationDirty_ = true;
  uint64_t version_ = 1;
  static inline uint64_t parentChanges_ = 0;
  bool moved_ = true;
  // The system keeping something in step with this transform (see TransformWatch).
  TransformWatch* watch_ = nullptr;
  bool listed_ = false;  // on the watch's list of changed transforms
};

}  // namespace engine
