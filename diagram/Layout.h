// The layout of a drawing pass, worked out before anything is drawn: where the frame and the plot
// area lie, which Y scale applies, and how rows map to x and values to y. The pass draws with it,
// and whatever needs to know what lies under a pixel (the mouse, a readout) asks the same mapping.
#pragma once

#include <cstdint>
#include <optional>

#include "diagram/RowRange.h"
#include "drawing/PixelMath.h"
#include "platform/Types.h"

class CDiagram;
class CRowTable;

// Rows on the X axis: row i lies at x(i) = left + floor((i - first) * num / den), saturated to the
// int range. The plain picture has first row 0 and a whole pixel step (num = step, den = 1); a
// range of rows a..b spread over the plot has first a, num R - L and den b - a.
class XMapping {
  public:
    XMapping() = default;
    XMapping(int left, std::int64_t first, std::int64_t num, std::int64_t den) noexcept;

    int XOf(std::int64_t row) const noexcept {
        const std::int64_t k = row - m_first;
        if (m_den == 1 && k >= 0 && k <= kDirect && m_num >= 0 && m_num <= kDirect)
            return Saturate(m_left + k * m_num);
        return Slow(k);
    }
    // The row whose x lies nearest to x (the earlier one where two are equally near). Rows before
    // the first or past the last that exists are the caller's to clamp.
    std::int64_t RowAt(int x) const noexcept;

    // The first row whose x lies at or right of x, as far as the rows go on (INT64_MAX when
    // none does: the rows never reach x, or their x does not grow). Exact, unsaturated positions.
    std::int64_t FirstRowFrom(std::int64_t x) const noexcept;

    // Whether x grows with the row (rather than staying or falling).
    bool Increasing() const noexcept { return m_num > 0; }

    int Left() const noexcept { return m_left; }
    std::int64_t First() const noexcept { return m_first; }

  private:
    // Below 2^31 each factor keeps the product and the sum inside 64 bits.
    static constexpr std::int64_t kDirect = std::int64_t{1} << 31;
    static int Saturate(std::int64_t v) noexcept;
    int Slow(std::int64_t k) const noexcept;

    int m_left = 0;
    std::int64_t m_first = 0;
    std::int64_t m_num = 0;
    std::int64_t m_den = 1;
};

// Values on the Y axis: y(v) = B - trunc(v * P / s) + trunc(m * P / s), both truncations in 64
// bits (a value that is not finite gives 0) and their exact sum saturated to the int range.
class YMapping {
  public:
    YMapping() = default;
    YMapping(int bottom, int stepPix, double minY, double stepY) noexcept;

    int YOf(double v) const noexcept {
        const double q = v * m_stepPix / m_stepY;
        // The common case, a quotient well inside 64 bits and a shift likewise: the sum cannot
        // overflow, and only its clamp to the int range remains. NaN fails the test and takes the
        // general path.
        constexpr double kNear = 4.0e18;
        constexpr std::int64_t kShift = std::int64_t{1} << 61;
        if (q > -kNear && q < kNear && m_bottomShift > -kShift && m_bottomShift < kShift)
            return SaturateToInt32(std::int64_t{m_bottom} - static_cast<std::int64_t>(q) +
                                   m_bottomShift);
        return SaturatedSum(m_bottom, TruncToInt64(q), m_bottomShift);
    }
    // The value that lies at pixel row y: m + (B - y) * s / P (m where P is 0).
    double ValueAt(int y) const noexcept;

  private:
    int m_bottom = 0;
    int m_stepPix = 0;
    double m_minY = 0;
    double m_stepY = 1;
    std::int64_t m_bottomShift = 0;  // trunc(m * P / s)
};

// The Y scale the automatic range chooses.
struct YScale {
    double minY;
    double stepY;
};

// The automatic Y scale for the curve columns of the rows in a plot area with P pixels per grid
// step; nothing when there is no row or no value to scale by.
std::optional<YScale> AutoScale(const CRowTable& rows, int columns, const RECT& plot, int stepPix);
// The same for the rows of a range alone (already clamped to the table).
std::optional<YScale> AutoScale(const CRowTable& rows, int columns, const RECT& plot, int stepPix,
                                const RowRange& range);

struct DiagramLayout {
    RECT frame{};
    RECT plot{};
    int legendWidth = 0;
    int stepPixX = 0;
    double minY = 0;
    double stepY = 0;
    XMapping x;
    YMapping y;
    // The rows the pass lays out: every row, or the range clamped to the table.
    std::int64_t firstRow = 0;
    std::int64_t lastRow = -1;
    bool ranged = false;
    // More rows than pixels: a range whose rows cannot each have a pixel column of their own.
    bool aggregated = false;
};

// The frame a pass draws: the window's client area less the border when the diagram fits itself
// to a shown frame, the frame as it stands otherwise.
RECT FrameOf(const CDiagram& d);

// The layout inside a given frame, from the diagram's settings and rows; with a range, of those
// rows alone. Rows i of a range a..b lie at x(i) = L + floor((i - a) (R - L) / (b - a)).
DiagramLayout LayoutIn(const CDiagram& d, const RECT& frame,
                       const std::optional<RowRange>& range = std::nullopt);

// The layout of the next pass.
inline DiagramLayout ComputeLayout(const CDiagram& d,
                                   const std::optional<RowRange>& range = std::nullopt) {
    return LayoutIn(d, FrameOf(d), range);
}

// The x mapping of the rows of a range (clamped) across the plot: the first row on the left edge,
// the last on the right; a single row on the left edge with the given step.
XMapping RangeMapping(const RECT& plot, const RowRange& rows, int stepPixX) noexcept;

// Whether a range has more rows than the plot has pixels to give each its own column.
inline bool Aggregated(const RECT& plot, const RowRange& rows) noexcept {
    return rows.last - rows.first > std::int64_t{plot.right} - plot.left;
}

// Where a row loop over rows first .. last can stop: the end (one past the last row to draw) of
// the rows that can paint left of limitX, when row i paints nothing left of x(i - lag) (row first
// counting as its own predecessor). The rows' x must not decrease.
std::int64_t RowsEndBefore(const XMapping& x, std::int64_t first, std::int64_t last, int lag,
                           std::int64_t limitX) noexcept;
