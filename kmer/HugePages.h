// Asks the kernel to back a large, not yet touched allocation with huge pages
// (2 MiB) where transparent huge pages are enabled on request ("madvise" mode).
// Arrays read at random, one cache line per access (the index's blocks and
// directory), then cost far fewer TLB misses. Only whole 2 MiB pages inside
// [p, p + bytes) are advised; small arrays and failures are left as they are.
// Nothing observable changes but time.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

inline void AdviseHugePages(void* p, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t kHuge = uintptr_t(1) << 21;
    if (!p || bytes < 2 * kHuge) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(kHuge - 1);
    if (to > from) (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}
