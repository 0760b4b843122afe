// Where the level just left stands in one of the level manager's unlock tables.
#pragma once

// The first position of `level` in `table` (an array or any range of ints), or -1 when the
// level is not in it.
template <class Table>
int OfferPosition(const Table& table, int level) {
  int p = 0;
  for (int entry : table) {
    if (entry == level) return p;
    ++p;
  }
  return -1;
}
