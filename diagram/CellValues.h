// The one number grammar of cells: CellValue converts a cell's text exactly as the C library's
// atof does in the C locale (leading white space skipped, the longest numeric prefix taken, 0 when
// there is none), whatever locale the process runs in. Plain decimals take a fast exact path
// (ScanDecimal), which also gives their decimal form; everything else takes the library's
// conversion on a C locale of its own.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

double CellValue(const char* text);
// The same for the text [p, p + n) (nothing at or after p + n is read; a NUL byte ends the text).
double CellValue(const char* p, std::size_t n);

// A value's decimal form: the value is exactly static_cast<double>(mantissa) / 10^decimals, as
// the one division that converts a plain decimal of at most 15 digits (see ScanDecimal); any
// other mantissa for the same number scaled by 10^k, with decimals + k, gives the same double,
// since both are the correctly rounded quotient of the same real number. decimals < 0 when the
// value has no such form (-0, a mantissa beyond 32 bits, or a text not converted that way).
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

// Digits are read eight bytes at a time from a 64-bit word whose lowest byte is the first one.
static_assert(std::endian::native == std::endian::little,
              "the digit combine reads the first byte of a word as its lowest");

// The number written by n (1 .. 8) digits: t holds them as values 0 .. 9, the first digit in the
// lowest byte; whatever lies above the n bytes is dropped.
inline std::uint32_t CombineDigits(std::uint64_t t, unsigned n) {
    // The digits at the top, zeros below them; then pairs, fours and eights combined.
    t <<= 8 * (8 - n);
    t = t * 10 + (t >> 8);
    t = (((t & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((t >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    return static_cast<std::uint32_t>(t);
}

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
        mantissa = mantissa * kPow10Int[n] + CombineDigits(t, static_cast<unsigned>(n));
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

// The value of a plain decimal with mantissa below 10^15 and at most 22 decimals, and its
// decimal form: one division, exact as the library's correctly rounded conversion.
inline void Decimal(std::uint64_t mantissa, unsigned decimals, bool negative, double& value,
                    DecimalCode& code) {
    const double magnitude = static_cast<double>(mantissa) / kPow10Exact[decimals];
    value = negative ? -magnitude : magnitude;
    if (mantissa > 0x7FFFFFFF || (negative && mantissa == 0)) {  // beyond 32 bits, or -0
        code.decimals = -1;
        return;
    }
    const auto m = static_cast<std::int32_t>(mantissa);
    code.mantissa = negative ? -m : m;
    code.decimals = static_cast<std::int32_t>(decimals);
}

}  // namespace cell_value_detail

// Scans the plain decimal number at the start of [p, end) (an optional sign, digits, and an
// optional point with more digits) when it converts exactly: at most 15 significant digits, 22
// decimals and 19 digits in all. On success stores the value, which is then exactly what atof
// gives for the same text up to the number's end, and its decimal form, moves p to the first byte
// after the number and returns true; otherwise returns false and leaves p alone. Reads nothing at
// or after end. An exponent or a hexadecimal form after the scanned part is the caller's to see.
inline bool ScanDecimal(const char*& p, const char* end, double& value, DecimalCode& code) {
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
    // own digits: leading zeros add nothing to it) or 22 decimals one division may round
    // differently from the library's correctly rounded conversion.
    if (digits == 0 || mantissa >= 1000000000000000 || fraction > 22)
        return false;
    Decimal(mantissa, static_cast<unsigned>(fraction), negative, value, code);
    p = reinterpret_cast<const char*>(q);
    return true;
}
