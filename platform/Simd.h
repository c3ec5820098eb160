// Whether the SSE2 paths are compiled: on processors that have it, unless the build asks for the
// scalar paths (the QUORVEL_SCALAR option), which any processor runs and which tests then cover.
#pragma once

#if defined(__SSE2__) && !defined(QUORVEL_SCALAR)
#define QUORVEL_SSE2 1
#include <emmintrin.h>
#else
#define QUORVEL_SSE2 0
#endif
