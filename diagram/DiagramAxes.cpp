// The plot area and everything in it but the curves: the plot rectangle, the X grid with its
// labels and caption, the Y grid with its numbers, the title and the legend.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "diagram/Diagram.h"
#include "diagram/Layout.h"
#include "drawing/ClipReach.h"
#include "drawing/PixelMath.h"
#include "drawing/Select.h"

namespace {

// Room for any double printed without decimals (DBL_MAX has 309 digits).
constexpr std::size_t kNumberBuffer = 400;

// Draws the value formatted with a printf format at (x, y).
void DrawNumber(CDC& dc, int x, int y, const char* format, double value) {
    char text[kNumberBuffer];
    const int length = std::snprintf(text, sizeof text, format, value);
    dc.TextOut(x, y, text, length);
}

int MidX(const RECT& rc) {
    return static_cast<int>(rc.left + (std::int64_t{rc.right} - rc.left) / 2);
}

// X axis without rows: numbered grid lines every m_nStepPixX pixels, none at the left edge.
void DrawNumberedXAxis(CDiagram& d, CDC& dc) {
    const RECT& rc = d.m_rcPlot;
    d.DrawTicks();
    const std::int64_t S = d.m_nStepPixX;
    const std::int64_t n = S == 0 ? 0 : (std::int64_t{rc.right} - rc.left) / S;
    for (std::int64_t i = 1; i <= n; ++i) {
        const int x = SaturateToInt32(rc.left + i * S);
        dc.MoveTo(x, rc.bottom - 1);
        dc.LineTo(x, d.m_bGridX ? rc.top : rc.bottom + 4);
        DrawNumber(dc, x, rc.bottom + 4, "%6.f", static_cast<double>(i) * d.m_dStepX + d.m_dMinX);
    }
}

// How far left of its row's x the X axis can paint for a row: its grid line or stub and, when
// labelled, its tick, all in the current pen at x(i), and its label centred on x(i): a box of at
// most (longest label's bytes) x (widest character) pixels, whose ink reaches the font's overhang
// beyond it. Nothing when the surface cannot tell its text metrics (then every row is drawn).
std::optional<std::int64_t> AxisReach(CDiagram& d, const CDC& dc) {
    TEXTMETRIC tm;
    if (!dc.GetTextMetrics(&tm))
        return std::nullopt;
    const std::int64_t widest =
        std::int64_t{d.Values().LongestLabel()} * std::max<LONG>(tm.tmMaxCharWidth, 0);
    const std::int64_t labelReach = widest / 2 + std::max<LONG>(tm.tmOverhang, 0) + 1;
    return std::max(PenReach(CurrentPenWidth(dc)), labelReach);
}

// How many leading rows of the X axis can paint inside the surface's clip box. Past the returned
// row nothing can paint inside, whatever the running label position would have decided.
INT_PTR AxisRowsToDraw(CDiagram& d, const CDC& dc, INT_PTR N, std::int64_t S) {
    RECT clip;
    dc.GetClipBox(&clip);
    if (ClipReachesEnd(clip))
        return N;
    const std::optional<std::int64_t> reach = AxisReach(d, dc);
    if (!reach)
        return N;
    return static_cast<INT_PTR>(RowsBeforeClipRight(N, d.m_rcPlot.left, S, 0, *reach, clip));
}

// The end (one past the last row) of the rows of a range that can paint inside the clip box.
std::int64_t AxisRangeEnd(CDiagram& d, const CDC& dc, const DiagramLayout& lay) {
    RECT clip;
    dc.GetClipBox(&clip);
    const std::int64_t all = lay.lastRow + 1;
    if (ClipReachesEnd(clip) || lay.plot.right < lay.plot.left)
        return all;
    const std::optional<std::int64_t> reach = AxisReach(d, dc);
    if (!reach)
        return all;
    return RowsEndBefore(lay.x, lay.firstRow, lay.lastRow, 0, std::int64_t{clip.right} + *reach);
}

// One row of the X axis at x: the grid line (a stub for the first row) and, when labelled, the
// tick and the label; returns whether it was labelled. The label decides by the running position
// P of the labels drawn so far.
bool DrawAxisRow(CDiagram& d, CDC& dc, const RECT& rc, INT_PTR row, int x, bool first,
                 std::int64_t& P) {
    dc.MoveTo(x, rc.bottom - 1);
    dc.LineTo(x, d.m_bGridX && !first ? rc.top : rc.bottom + 4);
    if (!first && x <= P)
        return false;
    dc.MoveTo(x, rc.bottom);
    dc.LineTo(x, rc.bottom + 5);
    const CString& label = d.m_aRows[row]->GetAt(0);
    dc.TextOut(x, rc.bottom + 4, label);
    const CSize size = dc.GetTextExtent(label);
    P += static_cast<std::int64_t>(static_cast<double>(size.cx) * 1.5);
    return true;
}

// X axis with rows: one grid line or stub per row, the caption, and the labels thinned by their
// running width. A label's text is fetched and measured only when it is drawn. With more rows
// than pixels, only the labelled rows draw their grid line, tick and label: the next of them is
// the first row whose x lies right of the running position, found without visiting the others.
void DrawRowXAxis(CDiagram& d, CDC& dc, const DiagramLayout& lay) {
    const RECT& rc = lay.plot;
    const INT_PTR N = d.m_aRows.GetSize();

    if (d.m_nColumns != 0) {
        const char* caption = d.m_aStyles[0].szName;
        SelectGuard<CFont> font(dc, &d.m_fontCaption);
        dc.TextOut(MidX(rc), d.m_rcFrame.bottom - 20, caption,
                   static_cast<int>(std::strlen(caption)));
        font.Restore();
    }

    d.m_nStepPixX = lay.stepPixX;
    d.DrawTicks();

    std::int64_t P = rc.left;  // running sum of the drawn labels' spacing
    if (!lay.ranged) {
        const INT_PTR rows = AxisRowsToDraw(d, dc, N, lay.stepPixX);
        for (INT_PTR i = 0; i < rows; ++i)
            DrawAxisRow(d, dc, rc, i, lay.x.XOf(i), i == 0, P);
        return;
    }
    const std::int64_t end = AxisRangeEnd(d, dc, lay);
    if (!lay.aggregated) {
        for (std::int64_t i = lay.firstRow; i < end; ++i)
            DrawAxisRow(d, dc, rc, static_cast<INT_PTR>(i), lay.x.XOf(i), i == lay.firstRow, P);
        return;
    }
    for (std::int64_t i = lay.firstRow; i < end;) {
        DrawAxisRow(d, dc, rc, static_cast<INT_PTR>(i), lay.x.XOf(i), i == lay.firstRow, P);
        // The next labelled row: the first one after i with x > P.
        const std::int64_t next = P < INT_MAX ? lay.x.FirstRowFrom(P + 1) : end;
        i = std::max(i + 1, next);
    }
}

// Y axis: numbered lines every m_nStepPixY pixels upward from the bottom edge.
void DrawYAxis(CDiagram& d, CDC& dc) {
    const RECT& rc = d.m_rcPlot;
    const std::int64_t S = d.m_nStepPixY;
    const std::int64_t n = S == 0 ? 0 : (std::int64_t{rc.bottom} - rc.top) / S;
    for (std::int64_t i = 0; i <= n; ++i) {
        const int y = SaturateToInt32(rc.bottom - i * S);
        if (i > 0) {
            dc.MoveTo(rc.left, y);
            dc.LineTo(d.m_bGridY ? rc.right : rc.left - 5, y);
        }
        DrawNumber(dc, rc.left - 15, y - 7, "%4.f",
                   static_cast<double>(i) * d.m_dStepY + d.m_dMinY);
    }
}

}  // namespace

void CDiagram::DrawAxes() {
    CDC& dc = *m_pDC;

    // Everything below draws with the layout worked out here; the members keep it after the pass.
    const DiagramLayout lay = LayoutIn(*this, m_rcFrame, DrawnRows());
    m_nLegendWidth = lay.legendWidth;
    m_rcPlot = lay.plot;
    const RECT& plot = lay.plot;
    const int L = plot.left, T = plot.top, R = plot.right, B = plot.bottom;

    // The rectangle takes the pen and brush found on the surface.
    dc.Rectangle(L, T, R, B);

    SelectGuard<CFont> font(dc, &m_fontSmall);
    dc.SetTextAlign(TA_CENTER);
    dc.SetTextColor(m_crText);
    SelectGuard<CPen> pen(dc, &m_penGrid);

    if (m_aRows.IsEmpty()) {
        DrawNumberedXAxis(*this, dc);
    } else {
        DrawRowXAxis(*this, dc, lay);
    }
    m_dMinY = lay.minY;
    m_dStepY = lay.stepY;
    DrawYAxis(*this, dc);

    font.Restore();
    pen.Restore();

    if (!m_strTitle.IsEmpty()) {
        SelectGuard<CFont> title(dc, &m_fontTitle);
        dc.SetTextAlign(TA_CENTER);
        dc.SetTextColor(m_crTitle);
        dc.TextOut(MidX(plot), m_rcFrame.top + m_nMargin / 4, m_strTitle);
        title.Restore();
    }

    // The legend pens are released only after the pen found here is selected again: the guards
    // are declared after them, so they also end first when a pen creation throws part-way.
    std::vector<std::unique_ptr<CPen>> pens;
    KeepCurrentPen entryPen(dc);
    std::optional<SelectGuard<CFont>> legendFont;
    if (m_bShowLegend) {
        dc.SetTextAlign(TA_LEFT);
        legendFont.emplace(dc, &m_fontSmall);
        const int width = SaturatingAdd(m_nLineWidth, 1);
        for (int c = 1; c < m_nColumns; ++c) {
            const SeriesStyle& style = m_aStyles[c];
            const int y = SaturateToInt32(T + std::int64_t{20} * c);
            pens.push_back(std::make_unique<CPen>(PS_SOLID, width, style.crColor));
            dc.SelectObject(pens.back().get());
            dc.MoveTo(R + 10, y);
            dc.LineTo(R + 30, y);
            const std::string_view name(style.szName);
            dc.TextOut(R + 40, y - 5, name.data(),
                       static_cast<int>(FirstCharsLength(name, 15, m_textEncoding)));
        }
    }
    entryPen.Restore();
    if (legendFont)
        legendFont->Restore();
    pens.clear();
}
