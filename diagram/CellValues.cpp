#include "diagram/CellValues.h"

#include <locale.h>
#include <stdlib.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// The C locale, made once: the library's conversion on it is atof in the C locale, bit for bit,
// whatever locale the process has set (the viewer's toolkit sets the user's).
locale_t CLocale() {
    static const locale_t c = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (!made)
            throw std::bad_alloc();  // the C locale always exists: only memory can lack
        return made;
    }();
    return c;
}

// The library's conversion of the text [p, p + n), terminated in a copy.
double LibraryValue(const char* p, std::size_t n) {
    char text[64];
    if (n < sizeof text) {
        std::memcpy(text, p, n);
        text[n] = '\0';
        return strtod_l(text, nullptr, CLocale());
    }
    const std::string copy(p, n);
    return strtod_l(copy.c_str(), nullptr, CLocale());
}

}  // namespace

double CellValue(const char* p, std::size_t n) {
    const char* end = p + n;
    const char* q = p;
    while (q < end && (*q == ' ' || (*q >= '\t' && *q <= '\r')))
        ++q;
    // Hexadecimal numbers take the library's path; so do infinities and NaNs (no digit below).
    const char* digits = q < end && (*q == '+' || *q == '-') ? q + 1 : q;
    const bool hex = end - digits >= 2 && digits[0] == '0' && (digits[1] | 0x20) == 'x';
    double value;
    DecimalCode code;
    if (!hex && ScanDecimal(q, end, value, code) && (q == end || (*q | 0x20) != 'e'))
        return value;
    return LibraryValue(p, n);
}

double CellValue(const char* text) {
    return CellValue(text, std::strlen(text));
}
