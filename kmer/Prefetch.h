// Starts loading the cache line holding p, for a read soon after.
//
// Written in assembly where we can: GCC 12 drops a __builtin_prefetch whose
// address it computes from loaded values under a condition (a bucket's
// first and last line, found through its directory slot), silently, so the
// lookups it was meant to hide wait on memory instead. The address goes in as
// a plain value, never dereferenced: p may be one past an array (an empty
// last bucket), and a prefetch never faults.
#pragma once

inline void PrefetchLine(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)" : : "r"(p));
#elif defined(__aarch64__)
    asm volatile("prfm pldl1keep, [%0]" : : "r"(p));
#else
    __builtin_prefetch(p);
#endif
}
