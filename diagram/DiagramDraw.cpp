// The drawing pass and the curves.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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

void CDiagram::Draw(CDC* pDC) {
    m_pDC = pDC;
    pDC->SetTextEncoding(m_textEncoding);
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

    const CRowTable& values = m_aRows;
    const std::int32_t L = m_rcPlot.left;
    const std::int32_t T = m_rcPlot.top;
    const std::int32_t B = m_rcPlot.bottom;
    const std::int64_t S = m_nStepPixX;
    const XMapping xOf(L, 0, S, 1);
    const YMapping yOf(B, m_nStepPixY, m_dMinY, m_dStepY);
    const bool marks = m_bShowMarks;
    const int z = marks ? m_aStyles[nColumn].nMarkSize : 0;
    const int h = z / 2;

    CDC& dc = *m_pDC;
    const auto inside = [T, B](std::int32_t y) { return y >= T && y <= B; };

    // Row 0 starts from the value 0 at the left edge. The pixel rows of a run of values are
    // worked out first, in a tight loop the processor can overlap, then the run is drawn.
    constexpr std::size_t kChunk = 2048;
    double v[kChunk];
    std::int32_t rows[kChunk];
    std::int32_t prevX = L;
    std::int32_t prevY = yOf.YOf(0.0);
    const std::size_t count = CurveRowsToDraw(dc, static_cast<std::size_t>(N), L, S, z);
    bool atPrevious = false;  // the surface's line position is (prevX, prevY)
    for (std::size_t first = 0; first < count;) {
        const std::size_t n = values.Values(nColumn, first, v, std::min(count - first, kChunk));
        for (std::size_t i = 0; i < n; ++i)
            rows[i] = yOf.YOf(v[i]);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t c = first + i;
            const std::int32_t x = xOf.XOf(static_cast<std::int64_t>(c));
            const std::int32_t y = rows[i];
            if (inside(prevY) && inside(y)) {
                if (c >= 1) {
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
