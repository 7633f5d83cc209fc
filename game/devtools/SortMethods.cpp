#include "devtools/SortMethods.h"

#include <utility>

namespace Velmo::Tools {
namespace {

int Key(int v) { return v; }
int Key(const IQuickSortCompatible* v) { return v ? v->GetValue() : 0; }

// Puts the first element of the range where it belongs, smaller keys before it and the others
// after it, and returns its index.
template <class T>
int Partition(T* items, int left, int right) {
  const int pivot = Key(items[left]);
  int last = left;
  for (int i = left + 1; i <= right; ++i) {
    if (Key(items[i]) < pivot) std::swap(items[++last], items[i]);
  }
  std::swap(items[left], items[last]);
  return last;
}

template <class T>
void Sort(T* items, int left, int right) {
  // The smaller side recursively, the larger by looping: depth stays logarithmic.
  while (left < right) {
    const int p = Partition(items, left, right);
    if (p - left < right - p) {
      Sort(items, left, p - 1);
      left = p + 1;
    } else {
      Sort(items, p + 1, right);
      right = p - 1;
    }
  }
}

template <class T>
void SortVector(std::vector<T>& items, int left, int right) {
  if (items.empty()) return;
  if (left < 0) left = 0;
  if (right >= static_cast<int>(items.size())) right = static_cast<int>(items.size()) - 1;
  Sort(items.data(), left, right);
}

}  // namespace

void SortMethods::Quick_Sort(std::vector<int>& items, int left, int right) { SortVector(items, left, right); }

void SortMethods::Quick_Sort(int* items, int left, int right) {
  if (items) Sort(items, left, right);
}

void SortMethods::Quick_Sort(std::vector<IQuickSortCompatible*>& items, int left, int right) {
  SortVector(items, left, right);
}

}  // namespace Velmo::Tools
