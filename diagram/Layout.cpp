/*
 * Works out, before a pass draws, where the plot lies in the frame, the pixel step between rows
 * and the Y scale, and builds the row-to-x and value-to-y mappings that the pass and any pixel
 * lookup share. XMapping computes floor(k * num / den) in 128-bit arithmetic and clamps only at
 * the end, and RowAt and FirstRowFrom invert that same floor exactly. LayoutIn clamps a range to
 * the table before deriving anything from it.
 */
#include "diagram/Layout.h"

#include <algorithm>
#include <limits>

#include "diagram/Diagram.h"
#include "drawing/PixelMath.h"

namespace {

using Wide = __int128;

// Floor of a / b for b > 0.
Wide FloorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    // C++ division truncates toward zero, so a negative quotient with a remainder comes out one
    // too high: -7 / 2 gives -3, corrected here to -4.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t Clamp64(Wide v) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    return v > kMax ? kMax : v < kMin ? kMin : static_cast<std::int64_t>(v);
}

}  // namespace

// A denominator of zero or below becomes 1, so no later division by m_den can fail.
XMapping::XMapping(int left, std::int64_t first, std::int64_t num, std::int64_t den) noexcept
    : m_left(left), m_first(first), m_num(num), m_den(den > 0 ? den : 1) {}

int XMapping::Saturate(std::int64_t v) noexcept {
    return SaturateToInt32(v);
}

int XMapping::Slow(std::int64_t k) const noexcept {
    const Wide offset = FloorDiv(Wide{k} * m_num, m_den);
    return SaturateToInt32(Clamp64(Wide{m_left} + offset));
}

std::int64_t XMapping::RowAt(int x) const noexcept {
    if (m_num <= 0)
        return m_first;
    // The last row at or left of x: floor(k * num / den) <= d exactly when k * num < (d + 1) den.
    const Wide d = Wide{x} - m_left;
    // Example with left 0, num 10, den 1 and x 15: k = floor(14 / 10) = 1. Rows 1 and 2, at x 10
    // and 20, are both 5 away, and the tie keeps row 1.
    const Wide k = FloorDiv((d + 1) * m_den - 1, m_num);
    const auto at = [&](Wide row) { return FloorDiv(row * m_num, m_den); };
    const Wide before = d - at(k);
    const Wide after = at(k + 1) - d;
    return Clamp64(Wide{m_first} + (after < before ? k + 1 : k));
}

std::int64_t XMapping::FirstRowFrom(std::int64_t x) const noexcept {
    constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    if (m_num <= 0)
        return x <= m_left ? m_first : kNone;
    // floor(k num / den) >= d exactly when k >= d den / num: k = ceil(d den / num).
    const Wide d = Wide{x} - m_left;
    // Example with left 0, num 10, den 1 and x 11: k = -floor(-11 / 10) = 2, the row at x 20. An x
    // left of left gives a k of zero or below.
    const Wide k = -FloorDiv(-d * m_den, m_num);
    return Clamp64(Wide{m_first} + k);
}

XMapping RangeMapping(const RECT& plot, const RowRange& rows, int stepPixX) noexcept {
    if (rows.last > rows.first)
        return XMapping(plot.left, rows.first, std::int64_t{plot.right} - plot.left,
                        rows.last - rows.first);
    return XMapping(plot.left, rows.first, stepPixX, 1);
}

std::int64_t RowsEndBefore(const XMapping& x, std::int64_t first, std::int64_t last, int lag,
                           std::int64_t limitX) noexcept {
    // The first row i whose x(max(i - lag, first)) >= limitX; x never decreases, so search.
    const auto past = [&](std::int64_t i) { return x.XOf(std::max(i - lag, first)) >= limitX; };
    // past is false before the answer and true from it on, because x never decreases. When no row
    // reaches limitX, the search returns last + 1.
    std::int64_t lo = first, hi = last + 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (past(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

YMapping::YMapping(int bottom, int stepPix, double minY, double stepY) noexcept
    : m_bottom(bottom),
      m_stepPix(stepPix),
      m_minY(minY),
      m_stepY(stepY),
      m_bottomShift(TruncToInt64(minY * stepPix / stepY)) {}

double YMapping::ValueAt(int y) const noexcept {
    // A zero pixel step would divide by zero, so every row reads as the minimum.
    if (m_stepPix == 0)
        return m_minY;
    return m_minY + static_cast<double>(std::int64_t{m_bottom} - y) * m_stepY / m_stepPix;
}

RECT FrameOf(const CDiagram& d) {
    // The frame fits to the window only when it is shown, fitting is on and there is a window. The
    // client rectangle then shrinks by the border on each side.
    if (d.m_bShowFrame && d.m_bFitToWindow && d.m_pWnd) {
        RECT rc;
        d.m_pWnd->GetClientRect(&rc);
        InflateRect(&rc, -d.m_nBorder, -d.m_nBorder);
        return rc;
    }
    return d.m_rcFrame;
}

DiagramLayout LayoutIn(const CDiagram& d, const RECT& frame, const std::optional<RowRange>& range) {
    DiagramLayout lay;
    lay.frame = frame;
    lay.legendWidth = d.m_bShowLegend ? 100 : d.m_nBorder;
    RECT plot = frame;
    InflateRect(&plot, -d.m_nMargin, -d.m_nMargin);
    plot.right -= lay.legendWidth;
    lay.plot = plot;

    // With rows, the pixel step spreads them over the plot's width (at least one pixel); without,
    // the numbered axis keeps the step it has.
    const INT_PTR N = d.m_aRows.GetSize();
    const std::optional<RowRange> rows = range ? ClampRows(*range, N) : std::nullopt;
    if (rows) {
        // As a file of only these rows: their count less one sets the step.
        const std::int64_t width = std::int64_t{plot.right} - plot.left;
        const std::int64_t spans = rows->last - rows->first;
        // Example: a width of 500 over rows 0..999 gives 500 / 999 = 0, which is raised to 1. A
        // single row takes the whole width.
        std::int64_t step = spans == 0 ? width : width / spans;
        if (step == 0)
            step = 1;
        lay.stepPixX = SaturateToInt32(step);
        lay.firstRow = rows->first;
        lay.lastRow = rows->last;
        lay.ranged = true;
        lay.aggregated = Aggregated(plot, *rows);
    } else if (N == 0) {
        lay.stepPixX = d.m_nStepPixX;
    } else {
        const std::int64_t width = std::int64_t{plot.right} - plot.left;
        std::int64_t step = N == 1 ? width : width / (N - 1);
        if (step == 0)
            step = 1;
        lay.stepPixX = SaturateToInt32(step);
        lay.lastRow = N - 1;
    }

    lay.minY = d.m_dMinY;
    lay.stepY = d.m_dStepY;
    if (d.m_bAutoScaleY) {
        const std::optional<YScale> s =
            rows ? AutoScale(d.m_aRows, d.m_nColumns, plot, d.m_nStepPixY, *rows)
                 : AutoScale(d.m_aRows, d.m_nColumns, plot, d.m_nStepPixY);
        // When the automatic scale finds nothing, the diagram's own minimum and step stay in
        // place.
        if (s) {
            lay.minY = s->minY;
            lay.stepY = s->stepY;
        }
    }

    lay.x =
        rows ? RangeMapping(plot, *rows, lay.stepPixX) : XMapping(plot.left, 0, lay.stepPixX, 1);
    lay.y = YMapping(plot.bottom, d.m_nStepPixY, lay.minY, lay.stepY);
    return lay;
}
