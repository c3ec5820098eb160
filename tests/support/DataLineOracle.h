// The oracle of the loader's data-line splitter: SplitDataLine must give the fields of the general
// splitter (SplitFields with the default delimiters), at most `limit` of them, the first as the
// label and the others as atof reads them (the process must be in the C locale), whatever bytes
// follow the line in its padding; and where it gives a decimal form, that form must be the value.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/CellValues.h"
#include "diagram/Split.h"

struct DataLineResult {
    int count = 0;
    std::string label;
    std::vector<double> values;
    std::vector<DecimalCode> codes;  // empty for the oracle's result
};

// What SplitDataLine must give.
inline DataLineResult ExpectedDataLine(std::string_view line, int limit) {
    CStringArray fields;
    const int n = SplitFields(line, {}, fields) - 1;
    DataLineResult r;
    r.count = n < limit ? n : limit;
    if (r.count > 0)
        r.label = std::string(fields[0].view());
    for (int j = 1; j < r.count; ++j)
        r.values.push_back(std::atof(fields[j].GetString()));
    return r;
}

// SplitDataLine on a block of its own that holds the line and then `after`, the bytes the
// splitter may read beyond the line's end (as many as it is told it may).
inline DataLineResult ActualDataLine(std::string_view line, int limit, std::string_view after) {
    std::vector<char> block(line.size() + after.size());
    std::copy(line.begin(), line.end(), block.begin());
    std::copy(after.begin(), after.end(), block.begin() + static_cast<std::ptrdiff_t>(line.size()));
    const auto slots = static_cast<std::size_t>(limit > 1 ? limit - 1 : 0);
    std::vector<double> values(slots);
    // A code the splitter fails to write is caught: 99 decimals is no form it can give.
    std::vector<DecimalCode> codes(slots, DecimalCode{0x7FFFFFFF, 99});
    std::string_view label;
    DataLineScratch scratch;
    DataLineResult r;
    r.count = SplitDataLine(std::string_view(block.data(), line.size()), limit, label,
                            values.data(), codes.data(), scratch, after.size());
    if (r.count > 0)
        r.label = std::string(label);
    for (int j = 1; j < r.count; ++j) {
        r.values.push_back(values[static_cast<std::size_t>(j - 1)]);
        r.codes.push_back(codes[static_cast<std::size_t>(j - 1)]);
    }
    return r;
}

// Empty when `actual` is what `expected` says, else the first difference.
inline std::string DataLineDifference(const DataLineResult& actual,
                                      const DataLineResult& expected) {
    std::ostringstream out;
    out.precision(17);
    if (actual.count != expected.count) {
        out << actual.count << " fields instead of " << expected.count;
    } else if (actual.label != expected.label) {
        out << "label '" << actual.label << "' instead of '" << expected.label << "'";
    } else {
        for (std::size_t i = 0; i < expected.values.size(); ++i) {
            const double v = actual.values[i];
            if (std::bit_cast<std::uint64_t>(v) !=
                std::bit_cast<std::uint64_t>(expected.values[i])) {
                out << "field " << i + 1 << ": " << v << " instead of " << expected.values[i];
                break;
            }
            // The form as the row table reads it back, -0 included.
            const DecimalCode c = actual.codes[i];
            if (c.decimals >= 0 &&
                (c.decimals > 22 ||
                 std::bit_cast<std::uint64_t>(static_cast<double>(c.mantissa) /
                                              cell_value_detail::kPow10Exact[c.decimals]) !=
                     std::bit_cast<std::uint64_t>(v))) {
                out << "field " << i + 1 << ": the decimal form " << c.mantissa << " / 10^"
                    << c.decimals << " is not " << v;
                break;
            }
        }
    }
    return out.str();
}
