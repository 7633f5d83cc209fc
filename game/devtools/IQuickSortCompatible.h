#pragma once
// Anything the toolbox's quicksort can order: it sorts by GetValue().

namespace Velmo::Tools {

class IQuickSortCompatible {
 public:
  virtual ~IQuickSortCompatible() = default;
  virtual int GetValue() const = 0;
};

}  // namespace Velmo::Tools
