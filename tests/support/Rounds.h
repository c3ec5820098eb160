// Random loops in tests: fewer rounds in a sanitizer build, and the seed named with any failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// How many rounds a random loop runs: `n`, or a tenth of it (at least one) when the tests are built
// with the sanitizers, where every round costs several times more. The first rounds are the same
// either way.
constexpr int Rounds(int n) {
#if defined(QUORVEL_TEST_SANITIZED)
    return std::max(1, n / 10);
#else
    return n;
#endif
}

// "seed N", for SCOPED_TRACE around a random loop, so that every failure inside it names the
// seed; the seed is also recorded with the test's result (--gtest_output=xml).
inline std::string SeedNote(unsigned long long seed) {
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return "seed " + std::to_string(seed);
}
