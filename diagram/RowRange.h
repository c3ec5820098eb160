// A range of rows a view shows: rows first .. last, 0-based and inclusive. The view holds it, not
// the file or the settings; a pass given one lays out only those rows across the plot area.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

struct RowRange {
    std::int64_t first = 0;
    std::int64_t last = 0;

    friend bool operator==(const RowRange&, const RowRange&) = default;
};

// The range clamped to a table of `rows` rows, at least one row; nothing for an empty table.
inline std::optional<RowRange> ClampRows(const RowRange& r, std::int64_t rows) noexcept {
    if (rows <= 0)
        return std::nullopt;
    const std::int64_t first = std::clamp<std::int64_t>(r.first, 0, rows - 1);
    const std::int64_t last = std::clamp<std::int64_t>(r.last, first, rows - 1);
    return RowRange{first, last};
}
