#pragma once
// In-place quicksort of a range [left, right] (both inclusive), ascending: whole numbers by
// value, IQuickSortCompatible items by GetValue(). The pivot is the range's first element.
// Equal keys are placed like any others, so ranges with repeated keys come out sorted too.
#include <vector>

#include "devtools/IQuickSortCompatible.h"

namespace Velmo::Tools {

class SortMethods {
 public:
  SortMethods() = delete;

  static void Quick_Sort(std::vector<int>& items, int left, int right);
  static void Quick_Sort(int* items, int left, int right);
  static void Quick_Sort(std::vector<IQuickSortCompatible*>& items, int left, int right);
};

}  // namespace Velmo::Tools
