// CellValue converts a cell's text exactly as the C library's atof does in the default locale
// (leading white space skipped, the longest numeric prefix taken, 0 when there is none), with a
// fast exact path for plain decimal numbers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

double CellValue(const char* text);

// A value's decimal form: the value is exactly static_cast<double>(mantissa) / 10^decimals, as
// the one division that converts a plain decimal of at most 15 digits (see PlainDecimal); any
// other mantissa for the same number scaled by 10^k, with decimals + k, gives the same double,
// since both are the correctly rounded quotient of the same real number. decimals < 0 when the
// value has no such form (-0, or a text not converted that way).
struct DecimalCode {
    std::int32_t mantissa;
    std::int32_t decimals;
};

namespace cell_value_detail {

inline constexpr double kPow10Exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t kPow10Int[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};

// Appends the run of digits at q to mantissa, eight bytes at a time while eight remain. Fails
// once the number has more than 19 digits, which a 64-bit mantissa may no longer hold.
inline bool DigitRun(const unsigned char*& q, const unsigned char* end, std::uint64_t& mantissa,
                     int& digits) {
    while (end - q >= 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, q, 8);
        const std::uint64_t t = chunk ^ 0x3030303030303030;  // a digit byte becomes 0 .. 9
        // A byte is not a digit when its high nibble is set or it is 10 or more. A carry out of
        // such a byte only disturbs the bytes after it, so the first marked byte is exact.
        const std::uint64_t other = (t | (t + 0x0606060606060606)) & 0xF0F0F0F0F0F0F0F0;
        const int n = other == 0 ? 8 : std::countr_zero(other) / 8;
        if (n == 0)
            return true;
        digits += n;
        if (digits > 19)
            return false;
        // The n digits at the top, zeros below them, combined pairwise (the first digit is the
        // lowest byte).
        std::uint64_t v = n == 8 ? t : t << (8 * (8 - n));
        v = v * 10 + (v >> 8);
        v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
             (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
            32;
        mantissa = mantissa * kPow10Int[n] + (v & 0xFFFFFFFF);
        q += n;
        if (n < 8)
            return true;
    }
    for (unsigned d; q < end && (d = static_cast<unsigned>(*q) - '0') < 10; ++q) {
        if (++digits > 19)
            return false;
        mantissa = mantissa * 10 + d;
    }
    return true;
}

}  // namespace cell_value_detail

// Converts the plain decimal number at the start of [p, end) (an optional sign, digits, and an
// optional point with more digits) when that can be done exactly: at most 15 significant digits,
// 22 decimals and 19 digits in all. On success stores the value, which is then exactly what atof
// gives for the same text, moves p to the first byte after the number and returns true; otherwise
// returns false and leaves p alone. Reads nothing at or after end.
inline bool PlainDecimal(const char*& p, const char* end, double& value) {
    using namespace cell_value_detail;
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    const auto* e = reinterpret_cast<const unsigned char*>(end);
    bool negative = false;
    if (q < e && (*q == '-' || *q == '+')) {
        negative = *q == '-';
        ++q;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    if (!DigitRun(q, e, mantissa, digits))
        return false;
    int fraction = 0;
    if (q < e && *q == '.') {
        ++q;
        const int before = digits;
        if (!DigitRun(q, e, mantissa, digits))
            return false;
        fraction = digits - before;
    }
    // Without a digit the text is no plain number; beyond 15 significant digits (the mantissa's
    // own digits: leading zeros add nothing to it) or 22 decimals the division below may round
    // differently from the library's correctly rounded conversion.
    if (digits == 0 || mantissa >= 1000000000000000 || fraction > 22)
        return false;
    const double v = static_cast<double>(mantissa) / kPow10Exact[fraction];
    value = negative ? -v : v;
    p = reinterpret_cast<const char*>(q);
    return true;
}
