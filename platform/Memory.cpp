/*
 * Passes the huge-page advice to madvise and ignores its result.
 */
#include "platform/Memory.h"

#include <sys/mman.h>

void AdviseHugePages(void* block, std::size_t bytes) noexcept {
    madvise(block, bytes, MADV_HUGEPAGE);
}
