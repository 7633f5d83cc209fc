#pragma once
// The roles taking part in automatic layout. Elements report the sizes they want (minimum,
// preferred, flexible share of what is left); controllers set the rectangles of themselves
// (self controllers, such as ContentSizeFitter) or of their children (layout groups).
// Axis 0 is horizontal, axis 1 vertical.
//
// A rebuild runs four passes over a subtree: horizontal sizes bottom-up, horizontal placement
// top-down, then the same vertically, so heights may depend on widths (wrapped text).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class RectTransform;

// Everything a layout's result depends on, written down field by field. The UI system keeps the
// copy each layout root's last rebuild left and rebuilds the root only when this frame's differs.
// Bytes are compared rather than hashed: copying a few hundred bytes and comparing them costs a
// fraction of hashing them byte by byte, and two different inputs can never look the same.
struct LayoutKey {
  void AddBytes(const void* data, size_t n) {
    if (used_ + n > bytes_.size()) bytes_.resize(std::max(2 * bytes_.size(), used_ + n + 256));
    std::memcpy(bytes_.data() + used_, data, n);
    used_ += n;
  }
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(&value, sizeof value);
  }
  void Add(const std::string& s) {
    Add(s.size());
    AddBytes(s.data(), s.size());
  }
  // Empties the key and keeps its room, so gathering the same inputs again allocates nothing.
  void Clear() { used_ = 0; }
  bool operator==(const LayoutKey& o) const {
    return used_ == o.used_ && std::memcmp(bytes_.data(), o.bytes_.data(), used_) == 0;
  }
  void swap(LayoutKey& o) {
    bytes_.swap(o.bytes_);
    std::swap(used_, o.used_);
  }

 private:
  std::vector<unsigned char> bytes_;  // the first used_ are the inputs
  size_t used_ = 0;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value means "no opinion".
  virtual float GetMinWidth() const { return 0.0f; }
  virtual float GetPreferredWidth() const { return 0.0f; }
  virtual float GetFlexibleWidth() const { return -1.0f; }
  virtual float GetMinHeight() const { return 0.0f; }
  virtual float GetPreferredHeight() const { return 0.0f; }
  virtual float GetFlexibleHeight() const { return -1.0f; }
  // Among several elements on one object the highest priority with an opinion wins.
  virtual int GetLayoutPriority() const { return 0; }
  // Adds every setting the sizes above are worked out from; false when they cannot be told,
  // which has the layout around the element rebuilt every frame.
  virtual bool AddLayoutInputs(LayoutKey&) const { return false; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // As ILayoutElement's: the settings the controller places by.
  virtual bool AddLayoutInputs(LayoutKey&) const { return false; }
};

// Sets the rectangles of its children.
class ILayoutGroup : public ILayoutController {};
// Sets its own rectangle; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that its parent's layout group leaves alone.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoresLayout() const = 0;
};

// The sizes an object's layout elements report together.
struct LayoutUtility {
  static float GetMinSize(const RectTransform& rect, int axis);
  // At least the minimum size.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  // 0 when nothing reports a flexible size.
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
  static float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
  static float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
  static float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
