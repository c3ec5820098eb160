// Memory advice to the operating system.
#pragma once

#include <cstddef>

// Asks the system to back a large, suitably aligned block with huge pages. Only advice: the block
// works the same without it.
void AdviseHugePages(void* block, std::size_t bytes) noexcept;
