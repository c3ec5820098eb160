// How CDiagram::Load reads the data lines of a file: with one thread, or in parts with two.
#pragma once

#include <cstddef>
#include <cstdint>

struct LoadOptions {
    // The data lines are read with two threads once at least this many bytes of them follow the
    // header, and with one below.
    std::size_t nTwoThreadBytes = std::size_t{1} << 20;
    // Such a load cuts the data lines into parts of about this many bytes (at least 2 parts, at
    // most kMaxLoadParts), which the two threads take one after the other.
    std::size_t nPartBytes = std::size_t{4} << 20;
};

inline constexpr std::uint64_t kMaxLoadParts = 64;
