#include "app/allocator_settings.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void SettleAllocator() {
#if defined(__GLIBC__)
  // glibc's own starting figure, kept fixed: a block at least this large is mapped for itself.
  constexpr int kMapBlocksFromBytes = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMapBlocksFromBytes);
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace app
