// The drawing pass and the curves.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "diagram/CurveRows.h"
#include "diagram/Diagram.h"
#include "diagram/Layout.h"
#include "drawing/ClipReach.h"
#include "drawing/PixelMath.h"
#include "drawing/Select.h"
#include "platform/Exceptions.h"

namespace {

// How many leading rows of a curve can paint inside the surface's clip box. Row c paints the
// segment from the previous point, at x(c - 1) (x(0) for row 0), to x(c) >= x(c - 1), in the
// current pen, and its mark from x(c) - z / 2 on: nothing left of x(c - 1) less the pen's reach
// or the mark's size.
std::size_t CurveRowsToDraw(const CDC& dc, std::size_t count, int L, std::int64_t S, int markSize) {
    RECT clip;
    dc.GetClipBox(&clip);
    if (ClipReachesEnd(clip))
        return count;
    const std::int64_t reach =
        std::max<std::int64_t>(PenReach(CurrentPenWidth(dc)), std::max(markSize, 0));
    return static_cast<std::size_t>(
        RowsBeforeClipRight(static_cast<std::int64_t>(count), L, S, 1, reach, clip));
}

}  // namespace

void DrawCurveRows(CDiagram& d, int nColumn, std::int64_t firstRow, std::int64_t end,
                   const XMapping& xOf, const YMapping& yOf, bool marks) {
    const CRowTable& values = d.m_aRows;
    const std::int32_t T = d.m_rcPlot.top;
    const std::int32_t B = d.m_rcPlot.bottom;
    const int z = marks ? d.m_aStyles[nColumn].nMarkSize : 0;
    const int h = z / 2;
    CDC& dc = *d.m_pDC;
    const auto inside = [T, B](std::int32_t y) { return y >= T && y <= B; };

    constexpr std::size_t kChunk = 2048;
    double v[kChunk];
    std::int32_t rows[kChunk];
    std::int32_t prevX = xOf.XOf(firstRow);
    std::int32_t prevY = yOf.YOf(0.0);
    const auto first0 = static_cast<std::size_t>(firstRow);
    const auto count = static_cast<std::size_t>(std::max(end, firstRow));
    bool atPrevious = false;  // the surface's line position is (prevX, prevY)
    for (std::size_t first = first0; first < count;) {
        const std::size_t n = values.Values(nColumn, first, v, std::min(count - first, kChunk));
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = yOf.YOf(v[i]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t c = first + i;
            const std::int32_t x = xOf.XOf(static_cast<std::int64_t>(c));
            const std::int32_t y = rows[i];
            if (inside(prevY) && inside(y)) {
                if (c > first0) {
                    // After the previous segment the line position is already its end.
                    if (!atPrevious)
                        dc.MoveTo(prevX, prevY);
                    dc.LineTo(x, y);
                    atPrevious = true;
                }
                if (marks) {
                    dc.FillSolidRect(SaturateToInt32(std::int64_t{x} - h),
                                     SaturateToInt32(std::int64_t{y} - h), z, z, RGB(0, 0, 0));
                }
            } else {
                atPrevious = false;
            }
            prevX = x;
            prevY = y;
        }
        first += n;
    }
}

namespace {

// The unbroken run of points inside the plot that the walk is in, within one pixel column: its
// points y0 .. yk, kept as the extremes of the points before the final repeats of yk, and yk.
struct ColumnRun {
    bool open = false;
    bool before = false;  // a point other than the final repeats
    bool joined = false;  // at least one segment, if only from a point to itself
    std::int32_t x = 0;
    std::int32_t low = 0, high = 0;  // of the points before the final repeats
    std::int32_t last = 0;

    void Start(std::int32_t atX, std::int32_t y) noexcept {
        open = true;
        before = false;
        joined = false;
        x = atX;
        last = y;
    }
    void Add(std::int32_t y) noexcept {
        // Written without branches: whether the value changes follows the data, not a pattern.
        joined = true;
        const bool change = y != last;
        const std::int32_t lowWith = before ? std::min(low, last) : last;
        const std::int32_t highWith = before ? std::max(high, last) : last;
        low = change ? lowWith : low;
        high = change ? highWith : high;
        before = before || change;
        last = y;
    }
    // Draws what the run's vertical segments paint, and closes it.
    void Flush(CDC& dc, bool thin) {
        if (!open)
            return;
        open = false;
        if (!thin) {
            // A wide pen paints even a segment from a point to itself.
            if (joined) {
                dc.MoveTo(x, before ? std::min(low, last) : last);
                dc.LineTo(x, before ? std::max(high, last) : last);
            }
            return;
        }
        if (!before)
            return;  // a single point, or the same point repeated: no pixel
        const std::int32_t lo = std::min(low, last);
        const std::int32_t hi = std::max(high, last);
        if (last < low || last > high) {
            // The last point is an extreme met only at the end: everything up to it, not it.
            dc.MoveTo(x, last < low ? hi : lo);
            dc.LineTo(x, last);
        } else if (hi < INT32_MAX) {
            dc.MoveTo(x, lo);
            dc.LineTo(x, hi + 1);
        } else {
            // Down to just above lo, then lo alone (lo < hi here).
            dc.MoveTo(x, hi);
            dc.LineTo(x, lo);
            dc.MoveTo(x, lo);
            dc.LineTo(x, lo + 1);
        }
    }
};

}  // namespace

void DrawCurveColumns(CDiagram& d, int nColumn, std::int64_t firstRow, std::int64_t end,
                      const XMapping& xOf, const YMapping& yOf, int penWidth) {
    const CRowTable& values = d.m_aRows;
    const std::int32_t T = d.m_rcPlot.top;
    const std::int32_t B = d.m_rcPlot.bottom;
    CDC& dc = *d.m_pDC;
    const bool thin = penWidth <= 1;
    const auto inside = [T, B](std::int32_t y) { return y >= T && y <= B; };

    constexpr std::size_t kChunk = 2048;
    double v[kChunk];
    std::int32_t rows[kChunk];
    std::int32_t prevX = xOf.XOf(firstRow);
    std::int32_t prevY = yOf.YOf(0.0);
    const auto first0 = static_cast<std::size_t>(firstRow);
    const auto count = static_cast<std::size_t>(std::max(end, firstRow));
    ColumnRun run;
    // x changes only at the first row of the next pixel column, which the mapping's inverse
    // gives once a column instead of a division a row.
    const bool increasing = xOf.Increasing();
    std::int32_t columnX = prevX;
    std::int64_t nextColumn = increasing ? xOf.FirstRowFrom(std::int64_t{columnX} + 1) : 0;
    for (std::size_t first = first0; first < count;) {
        const std::size_t n = values.Values(nColumn, first, v, std::min(count - first, kChunk));
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = yOf.YOf(v[i]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t c = first + i;
            const auto row = static_cast<std::int64_t>(c);
            if (!increasing || row >= nextColumn) {
                columnX = xOf.XOf(row);
                if (increasing)
                    nextColumn = xOf.FirstRowFrom(std::int64_t{columnX} + 1);
            }
            const std::int32_t x = columnX;
            const std::int32_t y = rows[i];
            if (c > first0 && inside(prevY) && inside(y)) {
                if (x == prevX) {
                    run.Add(y);
                } else {
                    run.Flush(dc, thin);
                    dc.MoveTo(prevX, prevY);
                    dc.LineTo(x, y);
                    run.Start(x, y);
                }
            } else {
                run.Flush(dc, thin);
                if (inside(y))
                    run.Start(x, y);
            }
            prevX = x;
            prevY = y;
        }
        first += n;
    }
    run.Flush(dc, thin);
}

void CDiagram::Draw(CDC* pDC) {
    Draw(pDC, std::nullopt);
}

void CDiagram::Draw(CDC* pDC, const std::optional<RowRange>& rows) {
    m_pDC = pDC;
    pDC->SetTextEncoding(m_textEncoding);
    m_drawnRows = rows;
    DrawFrame();
    DrawAxes();

    // The curve pens live until the pen found after the axes has been selected again: the guard
    // is declared after them, so it also ends first when a pen creation throws part-way.
    std::vector<std::unique_ptr<CPen>> pens;
    KeepCurrentPen afterAxes(*pDC);
    if (m_nColumns > 1)
        pens.reserve(static_cast<std::size_t>(m_nColumns - 1));
    for (int i = 1; i < m_nColumns; ++i) {
        const COLORREF color = m_aStyles[i].crColor;
        pens.push_back(std::make_unique<CPen>(PS_SOLID, m_nLineWidth, color));
        pDC->SelectObject(pens.back().get());
        DrawCurve(i);
    }
    afterAxes.Restore();
    pens.clear();
}

void CDiagram::DrawCurve(int nColumn) {
    const INT_PTR N = m_aRows.GetSize();
    if (N == 0)
        return;
    // Column 0 holds the labels and is never a curve; a column beyond the cells is the array's
    // invalid-argument error.
    if (nColumn < 1 || nColumn >= m_nColumns)
        throw CInvalidArgException();

    const std::int32_t L = m_rcPlot.left;
    const std::int32_t B = m_rcPlot.bottom;
    const YMapping yOf(B, m_nStepPixY, m_dMinY, m_dStepY);
    CDC& dc = *m_pDC;
    if (!m_drawnRows) {
        const std::int64_t S = m_nStepPixX;
        const int z = m_bShowMarks ? m_aStyles[nColumn].nMarkSize : 0;
        const std::size_t count = CurveRowsToDraw(dc, static_cast<std::size_t>(N), L, S, z);
        DrawCurveRows(*this, nColumn, 0, static_cast<std::int64_t>(count), XMapping(L, 0, S, 1),
                      yOf, m_bShowMarks);
        return;
    }

    // A range: its rows only, the first one starting from the value 0 at the left edge as the
    // first row of a file does. Marks only while every row has a pixel column of its own.
    const RowRange rows = *ClampRows(*m_drawnRows, N);
    const XMapping xOf = RangeMapping(m_rcPlot, rows, m_nStepPixX);
    const bool marks = m_bShowMarks && !Aggregated(m_rcPlot, rows);
    const int z = marks ? m_aStyles[nColumn].nMarkSize : 0;
    RECT clip;
    dc.GetClipBox(&clip);
    std::int64_t end = rows.last + 1;
    if (!ClipReachesEnd(clip) && m_rcPlot.right >= L) {
        const std::int64_t reach =
            std::max<std::int64_t>(PenReach(CurrentPenWidth(dc)), std::max(z, 0));
        end = RowsEndBefore(xOf, rows.first, rows.last, 1, std::int64_t{clip.right} + reach);
    }
    if (Aggregated(m_rcPlot, rows))
        DrawCurveColumns(*this, nColumn, rows.first, end, xOf, yOf, CurrentPenWidth(dc));
    else
        DrawCurveRows(*this, nColumn, rows.first, end, xOf, yOf, marks);
}
