// A stable sort of items by a 64-bit key, a byte at a time from the lowest (LSD radix): linear
// in the items, and a byte that every key shares (most of them, for sorting keys of a few
// layers and orders) costs only its counting pass. For the lists a frame sorts, which grow
// with the world: a comparison sort's n log n shows at tens of thousands of items.
//
//   RadixSortByKey(items, scratch, [](const Item& i) { return i.key; });
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

template <class T, class KeyOf>
void RadixSortByKey(std::vector<T>& items, std::vector<T>& scratch, KeyOf keyOf) {
  const size_t n = items.size();
  if (n < 2) return;
  static thread_local std::vector<uint32_t> counts;
  counts.assign(8 * 256, 0);
  for (const T& item : items) {
    const uint64_t key = keyOf(item);
    for (int byte = 0; byte < 8; ++byte)
      ++counts[static_cast<size_t>(byte) * 256 + ((key >> (8 * byte)) & 0xff)];
  }
  if (scratch.size() != n) scratch.assign(n, items[0]);  // (resize: g++ 12 warns of a null write)
  for (int byte = 0; byte < 8; ++byte) {
    uint32_t* c = &counts[static_cast<size_t>(byte) * 256];
    if (c[(keyOf(items[0]) >> (8 * byte)) & 0xff] == n) continue;  // every key has this byte
    uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) sum += std::exchange(c[v], sum);
    for (const T& item : items) scratch[c[(keyOf(item) >> (8 * byte)) & 0xff]++] = item;
    items.swap(scratch);
  }
}

}  // namespace eng
