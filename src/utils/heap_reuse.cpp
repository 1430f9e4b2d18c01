#include "utils/heap_reuse.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keep_freed_heap_for_reuse()
{
#if defined(__GLIBC__)
    // Fixed values also turn off glibc's own adjustment of both thresholds. Blocks up to 32 MB
    // (the largest threshold glibc accepts) come from the heap rather than from a mapping of
    // their own, and up to 256 MB of free space at the top of a heap is kept.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
