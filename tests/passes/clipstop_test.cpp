// The early stop of the row loops: a pass that leaves out what lies beyond the surface's clip box
// paints the same pixels as one that draws every row, and the trace surfaces still see every call.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "diagram/Diagram.h"
#include "drawing/ClipReach.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "tests/support/Rounds.h"

namespace {

// Counts the drawing calls it passes on; the clip box is the target's, or everywhere.
class CountingDC : public ForwardingDC {
  public:
    CountingDC(CDC& target, bool everywhere) : ForwardingDC(target), m_everywhere(everywhere) {}
    BOOL LineTo(int x, int y) override {
        ++calls;
        return ForwardingDC::LineTo(x, y);
    }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) override {
        ++calls;
        ForwardingDC::FillSolidRect(x, y, cx, cy, clr);
    }
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override {
        ++calls;
        return ForwardingDC::TextOut(x, y, lpszString, nCount);
    }
    using CDC::TextOut;
    int GetClipBox(LPRECT lpRect) const override {
        return m_everywhere ? CDC::GetClipBox(lpRect) : ForwardingDC::GetClipBox(lpRect);
    }
    long long calls = 0;

  private:
    bool m_everywhere;
};

TEST(ClipStopTest, RowsBeforeTheClipBoxRightEdge) {
    const RECT clip{0, 0, 100, 50};
    struct Case {
        std::int64_t count;
        int left;
        std::int64_t step;
        int lag;
        std::int64_t reach;
        RECT clip;
        std::int64_t rows;
    };
    const Case cases[] = {
        {1000, 10, 1, 0, 0, clip, 90},     // rows at x = 10 .. 99 reach the box
        {1000, 10, 1, 1, 0, clip, 91},     // a segment looks back to the previous row
        {1000, 10, 1, 0, 5, clip, 95},     // x up to 104 reaches back 5 pixels
        {1000, 10, 7, 0, 0, clip, 13},     // x = 10, 17, .., 94; 101 is out
        {1000, 10, 7, 1, 0, clip, 14},     // .. and the segment from 94 to 101
        {50, 10, 1, 0, 0, clip, 50},       // fewer rows than the box is wide
        {1000, 150, 1, 0, 0, clip, 0},     // the plot starts right of the box
        {1000, 150, 1, 1, 0, clip, 0},     // .. row 0's segment starts at the left edge too
        {1000, 95, 1, 1, 10, clip, 16},    // reach carries it past the edge
        {1000, 10, 0, 0, 0, clip, 1000},   // no step: x never grows
        {1000, 10, -3, 0, 0, clip, 1000},  // a negative step runs left: no stop
        {0, 10, 1, 0, 0, clip, 0},
        {1000, 10, 1, 0, 0, CDC::Everywhere(), 1000},
        // x saturates at INT_MAX: rows there lie beyond any box, a box ending there included.
        {1000, INT_MAX - 10, 1, 0, 0, RECT{0, 0, INT_MAX, 10}, 10},
        {1000, INT_MAX - 10, 1, 0, 0, RECT{0, 0, INT_MAX - 5, 10}, 5},
        {1000, INT_MIN, INT_MAX, 1, 0, clip, 3},              // huge steps do not overflow
        {1000, 10, 1, 0, std::int64_t{1} << 50, clip, 1000},  // an endless reach: no stop
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowsBeforeClipRight(c.count, c.left, c.step, c.lag, c.reach, c.clip), c.rows)
            << "count " << c.count << " left " << c.left << " step " << c.step << " lag " << c.lag
            << " reach " << c.reach << " clip right " << c.clip.right;
    }
    EXPECT_EQ(PenReach(0), 1);
    EXPECT_EQ(PenReach(1), 1);
    EXPECT_EQ(PenReach(8), 5);
    EXPECT_EQ(PenReach(INT_MAX), std::int64_t{INT_MAX} / 2 + 1);
}

TEST(ClipStopTest, SurfacesTellTheirClipBox) {
    RasterDC raster(120, 80);
    RECT box;
    EXPECT_EQ(raster.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 120, 80}));
    RasterDC empty(0, 5);
    EXPECT_EQ(empty.GetClipBox(&box), NULLREGION);

    // A forwarding surface answers for its target; one that records must see every call.
    CountingDC forwarding(raster, false);
    forwarding.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{0, 0, 120, 80}));
    TraceCollector sink;
    TracingDC tracing(sink, raster);
    tracing.GetClipBox(&box);
    EXPECT_EQ(box, CDC::Everywhere());
    FixedTextMetrics metrics;
    TraceDC trace(sink, metrics);
    trace.GetClipBox(&box);
    EXPECT_EQ(box, CDC::Everywhere());
}

// The stop leans on it: no text is wider than its bytes times the widest character.
TEST(ClipStopTest, NoTextIsWiderThanItsBytesTimesTheWidestCharacter) {
    CWnd* none = nullptr;
    CDiagram d(none);
    SCOPED_TRACE(SeedNote(7));
    std::mt19937 rng(7);
    for (CFont* font : {&d.m_fontSmall, &d.m_fontTitle}) {
        RasterDC dc(10, 10);
        dc.SelectObject(font);
        TEXTMETRIC tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_GT(tm.tmMaxCharWidth, 0);
        EXPECT_GE(tm.tmOverhang, 0);
        const std::string samples[] = {"W",
                                       "WWW",
                                       "\xe2\x80\xa6",
                                       "\xef\xb7\xbd",
                                       "\xff\xfe",
                                       "%%%",
                                       "\xe4\xb8\xad\xe6\x96\x87",
                                       "@@"};
        for (const std::string& s : samples) {
            const CSize size = dc.GetTextExtent(CString(std::string_view(s)));
            EXPECT_LE(size.cx, static_cast<long long>(s.size()) * tm.tmMaxCharWidth) << s;
        }
        for (int i = 0; i < 200; ++i) {
            std::string s(std::uniform_int_distribution<int>(1, 12)(rng), ' ');
            for (char& c : s)
                c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(rng));
            const CSize size = dc.GetTextExtent(CString(std::string_view(s)));
            EXPECT_LE(size.cx, static_cast<long long>(s.size()) * tm.tmMaxCharWidth);
        }
    }
}

// A random diagram: window and image sizes from one pixel up, tiny and inverted plot areas,
// frames larger than the image, 0 to 50,000 rows, pens 0 to 8 wide, marks, long and odd labels,
// values far off the plot.
struct RandomDiagram {
    explicit RandomDiagram(unsigned seed) : rng(seed), wnd(1, 1), d(&wnd) {
        width = Size(1300);
        height = Size(900);
        wnd.SetSize(width, height);
        if (Chance(0.25)) {  // an image that differs from the window, as a printer page does
            imageWidth = Size(1600);
            imageHeight = Size(1000);
        } else {
            imageWidth = width;
            imageHeight = height;
        }
        if (Chance(0.15)) {
            d.m_bFitToWindow = false;
            const int left = Int(-200, 600), top = Int(-200, 400);
            d.m_rcFrame = RECT{left, top, left + Int(-50, 3000), top + Int(-50, 1200)};
        }
        if (Chance(0.2))
            d.m_nMargin = Int(0, 120);
        if (Chance(0.2))
            d.m_nBorder = Int(0, 60);
        d.m_bShowLegend = Chance(0.6);
        d.m_bGridX = Chance(0.6);
        d.m_bGridY = Chance(0.6);
        d.m_bShowMarks = Chance(0.5);
        d.m_nLineWidth = Int(0, 8);
        d.m_bAutoScaleY = Chance(0.7);
        if (!d.m_bAutoScaleY) {
            d.m_dMinY = std::uniform_real_distribution<double>(-500, 500)(rng);
            d.m_dStepY = Chance(0.1) ? 0.0 : std::uniform_real_distribution<double>(-5, 50)(rng);
        }
        Fill();
    }

    void Fill() {
        const int columns = Int(1, 6);
        d.m_nColumns = columns;
        for (int j = 0; j < columns; ++j) {
            SeriesStyle style;
            style.nMarkSize = Int(0, 12);
            std::snprintf(style.szName, sizeof style.szName, "Column %d", j);
            style.crColor = d.m_aPalette[j % 8];
            d.m_aStyles.Add(style);
        }
        const double pick = Real(0, 1);
        long rows;
        if (pick < 0.05)
            rows = 0;
        else if (pick < 0.15)
            rows = Int(1, 3);
        else if (pick < 0.5)
            rows = Int(4, 2000);
        else
            rows = Int(2000, 50000);
        const int labels = Int(0, 4);
        const double scale = std::pow(10.0, Int(-3, 6));
        offPlot = Chance(0.3) ? 0.3 : 0.02;  // share of the values far off the plot
        double level = Real(-100, 100) * scale;
        for (long r = 0; r < rows; ++r) {
            auto* row = new CStringArray;
            row->Add(Label(labels, r));
            for (int j = 1; j < columns; ++j) {
                level += Real(-3, 3) * scale;
                row->Add(Value(level));
            }
            d.m_aRows.Add(row);
        }
    }

    CString Label(int kind, long r) {
        char text[32];
        switch (kind) {
            case 0:
                std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", r / 3600 % 24, r / 60 % 60,
                              r % 60);
                return CString(text);
            case 1:  // printable, up to 40 characters
                return Bytes(Int(0, 40), 32, 126);
            case 2:  // mostly empty, so nearly every row is labelled, now and then a long one
                return Chance(0.002) ? Bytes(Int(50, 400), 65, 90) : CString();
            case 3:  // any bytes: UTF-8 sequences, and bytes that start none
                return Bytes(Int(0, 30), 1, 255);
            default:
                std::snprintf(text, sizeof text, "%ld", r);
                return CString(text);
        }
    }

    CString Value(double level) {
        char text[64];
        const double pick = Real(0, 1);
        if (pick < 0.01)
            return CString();
        if (pick < 0.02)
            return CString("abc");
        if (pick < 0.02 + offPlot)
            std::snprintf(text, sizeof text, "%g",
                          (Chance(0.5) ? 1 : -1) * std::pow(10.0, Int(3, 12)));
        else
            std::snprintf(text, sizeof text, "%.3f", level);
        return CString(text);
    }

    CString Bytes(int n, int lo, int hi) {
        std::string s(static_cast<std::size_t>(n), ' ');
        for (char& c : s)
            c = static_cast<char>(Int(lo, hi));
        return CString(std::string_view(s));
    }

    int Size(int most) { return Chance(0.15) ? Int(1, 60) : Int(1, most); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double Real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    bool Chance(double p) { return Real(0, 1) < p; }

    std::mt19937 rng;
    CFixedSizeWnd wnd;
    CDiagram d;
    int width = 0, height = 0, imageWidth = 0, imageHeight = 0;
    double offPlot = 0;
};

constexpr unsigned kDiagrams = Rounds(300);

TEST(ClipStopTest, EarlyStopPaintsTheSamePixelsAsDrawingEveryRow) {
    unsigned stopped = 0;
    for (unsigned seed = 1; seed <= kDiagrams; ++seed) {
        SCOPED_TRACE(SeedNote(seed));
        RandomDiagram r(seed);
        RasterDC clipped(r.imageWidth, r.imageHeight);
        RasterDC whole(r.imageWidth, r.imageHeight);
        CountingDC withStop(clipped, false);
        CountingDC everyRow(whole, true);
        r.d.Draw(&everyRow);
        r.d.Draw(&withStop);

        const std::size_t bytes =
            static_cast<std::size_t>(r.imageWidth) * r.imageHeight * sizeof(std::uint32_t);
        if (std::memcmp(clipped.Pixels(), whole.Pixels(), bytes) != 0) {
            for (int y = 0; y < r.imageHeight; ++y) {
                for (int x = 0; x < r.imageWidth; ++x) {
                    ASSERT_EQ(clipped.GetPixel(x, y), whole.GetPixel(x, y))
                        << "seed " << seed << ": first difference at (" << x << ", " << y << "), "
                        << r.d.m_aRows.GetSize() << " rows, image " << r.imageWidth << " x "
                        << r.imageHeight;
                }
            }
        }
        EXPECT_LE(withStop.calls, everyRow.calls) << "seed " << seed;
        if (withStop.calls < everyRow.calls)
            ++stopped;
    }
    // The stop must have had work to do in a good share of the diagrams, or this proves nothing.
    EXPECT_GE(stopped, kDiagrams / 4);
}

}  // namespace
