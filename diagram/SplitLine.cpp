#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "diagram/CellValues.h"
#include "diagram/Diagram.h"
#include "diagram/Split.h"
#include "platform/Simd.h"

namespace {

enum class ByteClass : unsigned char { kText, kDelimiter, kSpace };

// Delimiters made only of ASCII characters are matched byte by byte: in UTF-8 an ASCII byte never
// occurs inside a multi-byte character, so that is the same as matching characters.
class DelimiterSet {
  public:
    explicit DelimiterSet(std::string_view set) {
        m_class.fill(ByteClass::kText);
        m_class[' '] = ByteClass::kSpace;
        for (std::size_t i = 0; i < set.size();) {
            std::size_t n = CharLength(set.data() + i, set.size() - i);
            if (n == 1 && static_cast<unsigned char>(set[i]) < 0x80) {
                if (set[i] != ' ')
                    m_class[static_cast<unsigned char>(set[i])] = ByteClass::kDelimiter;
            } else {
                m_wide.push_back(set.substr(i, n));
            }
            i += n;
        }
    }

    // Length of the character at p and its class.
    ByteClass Classify(const char* p, std::size_t avail, std::size_t& len) const {
        ByteClass c = m_class[static_cast<unsigned char>(*p)];
        if (m_wide.empty() || static_cast<unsigned char>(*p) < 0x80) {
            len = 1;
            return c;
        }
        len = CharLength(p, avail);
        std::string_view ch(p, len);
        for (std::string_view w : m_wide) {
            if (w == ch)
                return ByteClass::kDelimiter;
        }
        return ByteClass::kText;
    }

    const std::array<ByteClass, 256>& Table() const noexcept { return m_class; }
    bool AsciiOnly() const noexcept { return m_wide.empty(); }

  private:
    std::array<ByteClass, 256> m_class{};
    std::vector<std::string_view> m_wide;  // delimiters that are multi-byte characters
};

// Stores text into fields[index], reusing the element's storage when it exists.
void PutField(CStringArray& fields, INT_PTR index, const char* p, std::size_t n) {
    if (index < fields.GetSize()) {
        fields.GetData()[index].Assign(p, n);
    } else {
        fields.AddNew().Assign(p, n);
    }
}

// Adds the closing empty string and returns the number of entries.
int Finish(CStringArray& fields, INT_PTR count) {
    PutField(fields, count, "", 0);
    ++count;
    fields.SetSize(count);
    return static_cast<int>(count);
}

// Splits byte by byte, for delimiter sets of ASCII characters (in UTF-8 an ASCII byte never
// occurs inside a multi-byte character). isGap(c) tells a delimiter or a space; nextGap(p, end)
// finds the next one. At most `limit` entries are stored (no limit when negative).
template <class IsGap, class NextGap>
int SplitBytes(std::string_view line, CStringArray& fields, INT_PTR limit, IsGap isGap,
               NextGap nextGap) {
    INT_PTR count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = p + line.size();
    CString scratch;  // a field with spaces inside is assembled here
    for (;;) {
        while (p < end && isGap(*p))
            ++p;
        if (p == end)
            break;
        const auto* start = p;
        p = nextGap(p, end);
        bool spaced = false;
        while (p < end && *p == ' ') {
            spaced = true;
            p = nextGap(p + 1, end);
        }
        if (!spaced) {
            PutField(fields, count, reinterpret_cast<const char*>(start),
                     static_cast<std::size_t>(p - start));
        } else {
            scratch.Empty();
            for (const auto* q = start; q < p; ++q) {
                if (*q != ' ')
                    scratch += static_cast<char>(*q);
            }
            PutField(fields, count, scratch.data(), scratch.size());
        }
        if (++count == limit) {
            fields.SetSize(count);
            return static_cast<int>(count);
        }
    }
    return Finish(fields, count);
}

// Splits character by character, for delimiter sets that hold multi-byte characters.
int SplitWide(std::string_view line, const DelimiterSet& set, CStringArray& fields) {
    INT_PTR count = 0;
    const char* p = line.data();
    const char* end = p + line.size();
    CString field;
    for (;;) {
        std::size_t len = 1;
        while (p < end &&
               set.Classify(p, static_cast<std::size_t>(end - p), len) != ByteClass::kText) {
            p += len;
        }
        if (p == end)
            break;
        field.Empty();
        while (p < end) {
            const ByteClass c = set.Classify(p, static_cast<std::size_t>(end - p), len);
            if (c == ByteClass::kDelimiter)
                break;
            if (c == ByteClass::kText)
                field.Append(p, len);
            p += len;
        }
        PutField(fields, count, field.data(), field.size());
        ++count;
    }
    return Finish(fields, count);
}

// The next tab, comma, semicolon or space at or after p, or end; sixteen bytes at a time.
const unsigned char* FindSpecial(const unsigned char* p, const unsigned char* end) {
#if QUORVEL_SSE2
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i semicolon = _mm_set1_epi8(';');
    const __m128i space = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, comma)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, semicolon), _mm_cmpeq_epi8(v, space)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\t' && *p != ',' && *p != ';' && *p != ' ')
        ++p;
    return p;
}

// Splits at the default delimiters, finding the end of each field sixteen bytes at a time.
int SplitDefault(std::string_view line, CStringArray& fields, INT_PTR limit) {
    const auto isGap = [](unsigned char c) {
        return c == '\t' || c == ',' || c == ';' || c == ' ';
    };
    return SplitBytes(line, fields, limit, isGap, FindSpecial);
}

int SplitAscii(std::string_view line, const std::array<ByteClass, 256>& cls, CStringArray& fields) {
    const auto isGap = [&cls](unsigned char c) { return cls[c] != ByteClass::kText; };
    const auto nextGap = [&cls](const unsigned char* p, const unsigned char* end) {
        while (p < end && cls[*p] == ByteClass::kText)
            ++p;
        return p;
    };
    return SplitBytes(line, fields, -1, isGap, nextGap);
}

// Tab, comma and semicolon, the default delimiters, and with the space the gaps between fields.
constexpr auto kIsDelimiter = [] {
    std::array<bool, 256> table{};
    table['\t'] = table[','] = table[';'] = true;
    return table;
}();
constexpr auto kIsGap = [] {
    std::array<bool, 256> table = kIsDelimiter;
    table[' '] = true;
    return table;
}();

// Converts a plain decimal field at p that a tab, comma or semicolon or the end of the line
// (`left` bytes on) ends, as ScanDecimal does. With SSE2 the field's bytes are classified sixteen
// at a time, for fields of an optional sign and one to eight digits with at most one point among
// them (others return 0 and take the general path); 32 bytes after p must be readable. Returns the
// field's length and stores its value and decimal form, or returns 0.
[[gnu::always_inline]] inline std::size_t QuickDecimal(const unsigned char* p, std::size_t left,
                                                       double& value, DecimalCode& code) {
#if QUORVEL_SSE2
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const auto digit = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
    const auto dot =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
    const bool negative = p[0] == '-';
    const unsigned sign = (negative || p[0] == '+') ? 1 : 0;
    // The field runs up to the first byte that is neither a digit nor a point (nor a leading sign).
    const auto length = static_cast<unsigned>(std::countr_zero(~(digit | dot | sign)));
    const unsigned dots = dot & ((1u << length) - 1);
    const unsigned digits = length - sign - (dots != 0 ? 1 : 0);
    // One point at most, one to eight digits, ended by a delimiter or the line's end (the byte
    // there is readable either way).
    const bool ended = length == left || kIsDelimiter[p[length]];
    if (((dots & (dots - 1)) != 0) | (digits - 1 > 7) | (length > left) | !ended)
        return 0;
    // The digits without the point, the first one in the lowest byte.
    static_assert(std::endian::native == std::endian::little, "the first byte read is the lowest");
    std::uint64_t low, high;
    std::memcpy(&low, p + sign, 8);
    std::memcpy(&high, p + sign + 8, 8);
    unsigned fraction = 0;
    if (dots != 0) {
        const auto at = static_cast<unsigned>(std::countr_zero(dots)) - sign;  // 0 .. 8
        fraction = length - sign - at - 1;
        // The bytes before the point; two shifts, as one of 64 bits would be undefined.
        const std::uint64_t after = (~std::uint64_t{0} << (4 * at)) << (4 * at);
        low = (low & ~after) | (((low >> 8) | (high << 56)) & after);
    }
    cell_value_detail::Decimal(cell_value_detail::CombineDigits(low ^ 0x3030303030303030, digits),
                               fraction, negative, value, code);
    return length;
#else
    const char* q = reinterpret_cast<const char*>(p);
    if (!ScanDecimal(q, q + left, value, code))
        return 0;
    const auto length = static_cast<std::size_t>(q - reinterpret_cast<const char*>(p));
    return length == left || kIsDelimiter[p[length]] ? length : 0;
#endif
}

}  // namespace

int SplitFields(std::string_view line, std::string_view delimiters, CStringArray& fields) {
    if (delimiters.empty())
        return SplitDefault(line, fields, -1);
    const DelimiterSet custom(delimiters);
    if (custom.AsciiOnly())
        return SplitAscii(line, custom.Table(), fields);
    return SplitWide(line, custom, fields);
}

int SplitDataLine(std::string_view line, int limit, std::string_view& label, double* values,
                  DecimalCode* codes, DataLineScratch& scratch, std::size_t padding) {
    const auto isGap = [](unsigned char c) { return kIsGap[c]; };
    int count = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const auto* end = p + line.size();
#if QUORVEL_SSE2
    if (padding >= 32 && limit >= 1 && p < end && !isGap(*p)) {
        // A label of at most fifteen bytes that a delimiter or the line's end ends is found with
        // one load; one with a space in it takes the general path, which removes the spaces.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i gap = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(','))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(';')),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
        const auto left = static_cast<std::size_t>(end - p);
        unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(gap)) | 0x10000;
        if (left < 16)
            stops |= 1u << left;
        const auto n = static_cast<std::size_t>(std::countr_zero(stops));
        if (n < 16 && (n == left || p[n] != ' ')) {
            label = std::string_view(reinterpret_cast<const char*>(p), n);
            count = 1;
            p += n == left ? n : n + 1;
        }
    }
#endif
    while (count < limit) {
        while (p < end && isGap(*p))
            ++p;
        if (p == end)
            break;
        if (count != 0 && padding >= 32) {
            // With the padding every field can be scanned fast: values one after the other,
            // each followed by its delimiter, until one that is no plain decimal.
            std::size_t n;
            while ((n = QuickDecimal(p, static_cast<std::size_t>(end - p), values[count - 1],
                                     codes[count - 1]))) {
                ++count;
                p += n;
                if (p == end || count == limit)
                    return count;
                ++p;  // the delimiter
                if (p == end || isGap(*p))
                    break;
            }
            if (p == end)
                break;
            if (isGap(*p))
                continue;
        }
        if (count != 0) {
            // Most values are plain decimals: converted as they are scanned, when what ends the
            // number ends the field too.
            const char* q = reinterpret_cast<const char*>(p);
            if (ScanDecimal(q, line.data() + line.size(), values[count - 1], codes[count - 1])) {
                const auto* after = reinterpret_cast<const unsigned char*>(q);
                if (after == end || kIsDelimiter[*after]) {
                    p = after;
                    ++count;
                    continue;
                }
            }
            codes[count - 1].decimals = -1;  // kept as a double
        }
        const auto* start = p;
        p = FindSpecial(p, end);
        bool spaced = false;
        while (p < end && *p == ' ') {
            spaced = true;
            p = FindSpecial(p + 1, end);
        }
        const unsigned char* field = start;
        std::size_t n = static_cast<std::size_t>(p - start);
        if (spaced) {
            // The field without its spaces, assembled where it stays put until the row is stored.
            CString& text = count == 0 ? scratch.label : scratch.value;
            text.Empty();
            for (const auto* q = start; q < p; ++q) {
                if (*q != ' ')
                    text += static_cast<char>(*q);
            }
            field = reinterpret_cast<const unsigned char*>(text.data());
            n = text.size();
        }
        if (count == 0) {
            label = std::string_view(reinterpret_cast<const char*>(field), n);
        } else {
            values[count - 1] = CellValue(reinterpret_cast<const char*>(field), n);
        }
        ++count;
    }
    return count;
}

int CDiagram::SplitLine(CString strLine, CString strDelimiters) {
    return SplitFields(strLine.view(), strDelimiters.view(), m_aHeader);
}
