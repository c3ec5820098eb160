// A pass over a range of rows: the rows laid out across the plot area, the Y range of those rows
// alone, and with more rows than pixels an X axis that labels only what fits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "diagram/CurveRows.h"
#include "diagram/Layout.h"
#include "diagram/StateRecord.h"
#include "drawing/RasterDC.h"
#include "tests/passes/PassHarness.h"

namespace {

using Table = std::vector<std::vector<std::string>>;

// Rows with labels of several lengths, an empty cell, values far off the plot and a spike.
Table SampleRows(int n) {
    Table rows;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> row{i % 7 == 3 ? "longer label " + std::to_string(i)
                                                : "r" + std::to_string(i)};
        row.push_back(std::to_string(std::sin(i * 0.37) * 20 + i * 0.5));
        row.push_back(i % 11 == 5 ? "" : std::to_string((i % 5) * 3 - 4));
        row.push_back(i % 13 == 7 ? "1e9" : std::to_string(std::cos(i * 0.11) * 3));
        rows.push_back(row);
    }
    return rows;
}

void Fill(CDiagram& d, const Table& rows, bool marks, int lineWidth) {
    SetData(d, {"Time", "Speed", "Load", "Torque"}, rows);
    d.m_strTitle = "Range";
    d.m_bShowMarks = marks;
    d.m_nLineWidth = lineWidth;
}

std::vector<std::uint32_t> PixelsOf(const RasterDC& dc, int width, int height) {
    const std::uint32_t* p = dc.Pixels();
    return {p, p + static_cast<std::size_t>(width) * height};
}

TEST(RangeTest, ARangeDrawsAsAFileOfOnlyItsRows) {
    // The plot is the window's width less 200 (border, margins and legend); each width below is
    // a whole multiple of the range's spans, or the range is a single row.
    struct Case {
        int rows;
        std::int64_t first, last;  // as asked; the expected rows are these clamped
        int width, height;
        bool marks;
        int lineWidth;
    };
    const Case cases[] = {
        {40, 10, 19, 200 + 9 * 30, 300, true, 1},  // 30 px a row
        {40, 0, 39, 200 + 39 * 7, 280, false, 1},  // every row: the default picture
        {40, 25, 27, 200 + 2 * 150, 320, true, 3},
        {40, 5, 5, 420, 300, true, 1},                  // one row
        {40, 30, 500, 200 + 9 * 20, 300, false, 2},     // clamped to rows 30 .. 39
        {40, -5, 3, 200 + 3 * 50, 260, true, 0},        // clamped to rows 0 .. 3
        {300, 100, 299, 200 + 199 * 2, 300, false, 1},  // two pixels a row
        {300, 17, 216, 200 + 199, 300, true, 1},        // one pixel a row
        {12, 11, 11, 300, 250, false, 1},               // the last row alone
    };
    for (const Case& c : cases) {
        const Table all = SampleRows(c.rows);
        const std::int64_t first = std::max<std::int64_t>(c.first, 0);
        const std::int64_t last = std::min<std::int64_t>(c.last, c.rows - 1);
        const Table only(all.begin() + first, all.begin() + last + 1);
        SCOPED_TRACE("rows " + std::to_string(first) + ".." + std::to_string(last) + " of " +
                     std::to_string(c.rows) + ", width " + std::to_string(c.width));

        Pass ranged(c.width, c.height), sub(c.width, c.height);
        Fill(ranged.d, all, c.marks, c.lineWidth);
        Fill(sub.d, only, c.marks, c.lineWidth);
        ranged.d.Draw(&ranged.dc, RowRange{c.first, c.last});
        sub.d.Draw(&sub.dc);
        EXPECT_EQ(ranged.All(), sub.All());
        // The state matches too, but for the rows it names.
        const std::string state = FormatTraceRecord(StateRecord(ranged.d));
        EXPECT_EQ(state, FormatTraceRecord(StateRecord(sub.d)) +
                             " rows=" + std::to_string(first + 1) + ":" + std::to_string(last + 1));

        RasterDC rangedPixels(c.width, c.height), subPixels(c.width, c.height);
        ranged.d.Draw(&rangedPixels, RowRange{c.first, c.last});
        sub.d.Draw(&subPixels);
        EXPECT_TRUE(PixelsOf(rangedPixels, c.width, c.height) ==
                    PixelsOf(subPixels, c.width, c.height));
    }
}

TEST(RangeTest, TheWholePictureKeepsNoRange) {
    Pass pass(500, 300);
    Fill(pass.d, SampleRows(30), false, 1);
    pass.d.Draw(&pass.dc, RowRange{3, 9});
    pass.d.Draw(&pass.dc);
    EXPECT_FALSE(pass.d.DrawnRows());
    EXPECT_EQ(FormatTraceRecord(StateRecord(pass.d)).find("rows="), std::string::npos);
}

TEST(RangeTest, AutoScaleTakesTheRangesValuesAlone) {
    // Rows 0 .. 9 climb to 1000; rows 10 .. 19 stay between 1 and 4, with an empty cell.
    Table rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back({"r", i < 10 ? std::to_string(i * 100 + 100) : std::to_string(1 + i % 4),
                        i == 12 ? "" : "2"});
    }
    Pass whole(600, 400), range(600, 400), sub(600, 400);
    SetData(whole.d, {"X", "A", "B"}, rows);
    SetData(range.d, {"X", "A", "B"}, rows);
    SetData(sub.d, {"X", "A", "B"}, Table(rows.begin() + 10, rows.end()));
    whole.d.Draw(&whole.dc);
    range.d.Draw(&range.dc, RowRange{10, 19});
    sub.d.Draw(&sub.dc);
    EXPECT_EQ(range.d.m_dMinY, sub.d.m_dMinY);
    EXPECT_EQ(range.d.m_dStepY, sub.d.m_dStepY);
    EXPECT_NE(range.d.m_dStepY, whole.d.m_dStepY);

    // Fixed settings stay as they are.
    range.d.m_bAutoScaleY = false;
    range.d.m_dMinY = -3;
    range.d.m_dStepY = 7;
    range.d.Draw(&range.dc, RowRange{10, 19});
    EXPECT_EQ(range.d.m_dMinY, -3);
    EXPECT_EQ(range.d.m_dStepY, 7);
}

TEST(RangeTest, RangeExtremesFoldLikeTheCells) {
    Pass pass;
    SetData(pass.d, {"X", "A", "B"},
            {{"a", "5", "1"}, {"b", "", "nan"}, {"c", "-2", "inf"}, {"d", "7"}, {"e", "3", "4"}});
    const CRowTable& t = pass.d.m_aRows;
    const auto e = t.RangeExtremes(1, 1, 3);
    EXPECT_TRUE(e.any);
    EXPECT_EQ(e.min, -2);
    EXPECT_EQ(e.max, 7);
    EXPECT_FALSE(t.RangeExtremes(1, 1, 1).any);  // the empty cell alone
    EXPECT_FALSE(t.RangeExtremes(2, 3, 3).any);  // a row that holds no such cell
    const auto b = t.RangeExtremes(2, 0, 4);
    EXPECT_EQ(b.min, 1);
    EXPECT_EQ(b.max, std::numeric_limits<double>::infinity());
    // The whole table gives the table's own extremes.
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(t.RangeExtremes(c, 0, 4).min, t.ColumnExtremes(c).min);
        EXPECT_EQ(t.RangeExtremes(c, 0, 4).max, t.ColumnExtremes(c).max);
    }
}

// The pyramid must give exactly what reading every row gives, for any range, also after rows were
// appended since it was last asked, and stay small beside the table.
TEST(RangeTest, ThePyramidAnswersEveryRangeAsTheRowsDo) {
    std::mt19937 rng(99);
    const auto Int = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    CRowTable t;
    t.Reset(4);
    const auto same = [](const CRowTable::Extremes& a, const CRowTable::Extremes& b) {
        return a.any == b.any && std::memcmp(&a.max, &b.max, sizeof a.max) == 0 &&
               std::memcmp(&a.min, &b.min, sizeof a.min) == 0;
    };
    const char* specials[] = {"", "nan", "-0", "0", "inf", "-inf", "-1e12", "1e12", "2.5"};
    for (int round = 0; round < 6; ++round) {
        const int more = Int(1, 40000);
        for (int i = 0; i < more; ++i) {
            CStringArray row;
            row.Add(CString("r"));
            for (int c = 1; c < 4; ++c) {
                if (Int(0, 99) < 3)
                    row.Add(CString(specials[Int(0, 8)]));
                else if (c == 3 && Int(0, 999) == 0)
                    row.Add(CString());
                else
                    row.Add(CString(std::to_string(Int(-100000, 100000) / 100.0).c_str()));
            }
            t.Add(row);
        }
        const auto rows = static_cast<int>(t.Rows());
        for (int q = 0; q < 300; ++q) {
            const int c = Int(1, 3);
            int a = Int(0, rows - 1), b = Int(0, rows - 1);
            if (q % 3 == 0)
                b = std::min(rows - 1, a + Int(0, 2000));
            if (a > b)
                std::swap(a, b);
            const auto fa = static_cast<std::size_t>(a), fb = static_cast<std::size_t>(b);
            ASSERT_TRUE(same(t.RangeExtremes(c, fa, fb), t.ScanExtremes(c, fa, fb)))
                << "rows " << a << ".." << b << " column " << c << " of " << rows;
        }
        const auto whole = t.RangeExtremes(2, 0, t.Rows() - 1);
        EXPECT_TRUE(same(whole, t.ColumnExtremes(2)));
    }
    EXPECT_LE(t.PyramidBytes() * 20, t.MemoryBytes());
}

TEST(RangeTest, FirstRowFromInvertsTheMapping) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int left = std::uniform_int_distribution<int>(-50, 50)(rng);
        const std::int64_t first = std::uniform_int_distribution<std::int64_t>(0, 1000)(rng);
        const std::int64_t num = std::uniform_int_distribution<std::int64_t>(1, 300)(rng);
        const std::int64_t den = std::uniform_int_distribution<std::int64_t>(1, 3000)(rng);
        const XMapping x(left, first, num, den);
        for (std::int64_t target = left - 3; target < left + num + 3; ++target) {
            const std::int64_t row = x.FirstRowFrom(target);
            ASSERT_GE(x.XOf(std::max(row, first)), target);
            if (row > first) {
                ASSERT_LT(x.XOf(row - 1), target);
            }
        }
    }
    EXPECT_EQ(XMapping(10, 5, 0, 1).FirstRowFrom(11), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(XMapping(10, 5, -4, 3).FirstRowFrom(11), std::numeric_limits<std::int64_t>::max());
}

// More rows than pixels: the grid lines, ticks and labels are those of the rows that the label
// rule picks when every row is visited in turn, and no others.
TEST(RangeTest, MoreRowsThanPixelsLabelsOnlyWhatFits) {
    struct Case {
        int rows;
        std::int64_t first, last;
        int width;
    };
    const Case cases[] = {{5000, 0, 4999, 600}, {5000, 1234, 4321, 333}, {2000, 7, 1999, 250}};
    for (const Case& c : cases) {
        Pass pass(c.width, 300, 7);
        Fill(pass.d, SampleRows(c.rows), true, 1);
        pass.d.Draw(&pass.dc, RowRange{c.first, c.last});
        const DiagramLayout lay = LayoutIn(pass.d, pass.d.m_rcFrame, RowRange{c.first, c.last});
        ASSERT_TRUE(lay.aggregated);

        Lines expected;
        std::int64_t P = lay.plot.left;
        const Table rows = SampleRows(c.rows);
        for (std::int64_t i = c.first; i <= c.last; ++i) {
            const int x = lay.x.XOf(i);
            if (i != c.first && x <= P)
                continue;
            expected.push_back(std::to_string(x) + " " + rows[static_cast<std::size_t>(i)][0]);
            P += static_cast<std::int64_t>(rows[static_cast<std::size_t>(i)][0].size() * 7 * 1.5);
        }
        Lines labels;
        int gridLines = 0;
        for (const TraceRecord& r : pass.trace.records) {
            if (r.kind == TraceRecord::Kind::kText && r.b == lay.plot.bottom + 4)
                labels.push_back(std::to_string(r.a) + " " + std::string(r.text.GetString()));
            if (IsLine(r) && r.a == r.c && r.b == lay.plot.bottom - 1 && r.d == lay.plot.top)
                ++gridLines;
        }
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(gridLines, static_cast<int>(expected.size()) - 1);  // the first row: a stub
        // No marks while rows share pixel columns.
        for (const TraceRecord& r : pass.trace.records)
            EXPECT_NE(r.kind, TraceRecord::Kind::kFill);
    }
}

TEST(RangeTest, MoreRowsThanPixelsLosesNoSpike) {
    // 100,000 rows on a plot 300 pixels wide: one row of 100 among zeros must reach up.
    Table rows(100000, {"r", "0"});
    rows[54321][1] = "100";
    Pass pass(500, 400);
    SetData(pass.d, {"X", "A"}, rows);
    pass.d.m_bAutoScaleY = false;
    pass.d.m_dMinY = -10;
    pass.d.m_dStepY = 50;
    RasterDC dc(500, 400);
    pass.d.Draw(&dc, RowRange{0, 99999});
    const DiagramLayout lay = LayoutIn(pass.d, pass.d.m_rcFrame, RowRange{0, 99999});
    const int x = lay.x.XOf(54321);
    const auto painted = [&](int y) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dc.GetPixel(x + dx, y) == RGB(0, 0, 255))
                return true;
        }
        return false;
    };
    const int top = lay.y.YOf(100);
    EXPECT_TRUE(painted(top));
    EXPECT_TRUE(painted((top + lay.y.YOf(0)) / 2));
}

// Random diagrams with more rows than pixel columns: spikes on the rows that start a pixel column,
// runs outside the plot, empty and nan cells, constant and monotone runs, plot widths that do not
// divide the rows, and tiny plots. Each curve drawn per pixel column must paint the same pixels
// as drawing every row's segment, for pens of width 0 to 4.
TEST(RangeTest, ColumnsPaintTheSamePixelsAsEveryRow) {
    std::mt19937 rng(20261213);
    const auto Int = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const auto Chance = [&](double p) {
        return std::uniform_real_distribution<double>(0, 1)(rng) < p;
    };
    int compared = 0;
    for (int trial = 0; trial < 120; ++trial) {
        const int plotWidth = Chance(0.2) ? Int(0, 4) : Int(5, 120);
        const int plotHeight = Chance(0.2) ? Int(0, 6) : Int(7, 150);
        const int width = 200 + plotWidth, height = 100 + plotHeight;
        const int rows = Int(plotWidth + 2, std::max(plotWidth * 40, 300));
        const std::int64_t first = Int(0, rows / 4);
        std::int64_t last = Int(static_cast<int>(first) + 1, rows - 1);
        if (last - first <= plotWidth)
            last = rows - 1;
        if (last - first <= plotWidth)
            continue;
        const XMapping x(50, first, plotWidth, last - first);
        const int columns = Int(2, 4);

        Table table;
        double level = 0;
        int run = 0, kind = 0;
        for (int i = 0; i < rows; ++i) {
            std::vector<std::string> row{"r"};
            const bool edge = i > first && i <= last && x.XOf(i) != x.XOf(i - 1);
            for (int c = 1; c < columns; ++c) {
                if (run-- <= 0) {
                    run = Int(1, 60);
                    kind = Int(0, 5);
                }
                std::string cell;
                switch (kind) {
                    case 0:  // a constant run
                        break;
                    case 1:  // monotone
                        level += 0.7;
                        break;
                    case 2:  // monotone down
                        level -= 0.9;
                        break;
                    case 3:  // noise
                        level += Int(-10, 10);
                        break;
                    case 4:  // far outside the plot
                        cell = Chance(0.5) ? "1e9" : "-1e9";
                        break;
                    default:  // jumps
                        level = Int(-40, 40);
                        break;
                }
                if (cell.empty())
                    cell = std::to_string(level);
                if ((edge && Chance(0.4)) || Chance(0.01))
                    cell = std::to_string(level + Int(-60, 60));  // a spike
                if (Chance(0.02))
                    cell = "";
                if (Chance(0.01))
                    cell = Chance(0.5) ? "nan" : "inf";
                row.push_back(cell);
            }
            table.push_back(row);
        }
        std::vector<std::string> names{"X"};
        for (int c = 1; c < columns; ++c)
            names.push_back("C" + std::to_string(c));

        CFixedSizeWnd wnd(width, height);
        CDiagram d(&wnd);
        SetData(d, names, table);
        if (Chance(0.4)) {
            d.m_bAutoScaleY = false;
            d.m_dMinY = Int(-30, 0);
            d.m_dStepY = Int(1, 20);
            d.m_nStepPixY = Int(3, 60);
        }
        const RowRange range{first, last};
        // The whole pass lays out the plot and the scale the curves are drawn with.
        RasterDC pass(width, height);
        d.Draw(&pass, range);
        const DiagramLayout lay = LayoutIn(d, d.m_rcFrame, range);
        ASSERT_TRUE(lay.aggregated);
        ASSERT_EQ(d.m_rcPlot, lay.plot);
        ASSERT_EQ(lay.plot.right - lay.plot.left, plotWidth);

        for (int c = 1; c < columns; ++c) {
            for (int pen = 0; pen <= 4; ++pen) {
                CPen curvePen(PS_SOLID, pen, RGB(0, 0, 255));
                RasterDC everyRow(width, height), byColumn(width, height);
                everyRow.SelectObject(&curvePen);
                byColumn.SelectObject(&curvePen);
                d.m_pDC = &everyRow;
                DrawCurveRows(d, c, first, last + 1, lay.x, lay.y, false);
                d.m_pDC = &byColumn;
                DrawCurveColumns(d, c, first, last + 1, lay.x, lay.y, pen);
                const bool same =
                    PixelsOf(everyRow, width, height) == PixelsOf(byColumn, width, height);
                if (!same) {
                    for (int py = 0; py < height; ++py) {
                        for (int px = 0; px < width; ++px) {
                            ASSERT_EQ(everyRow.GetPixel(px, py), byColumn.GetPixel(px, py))
                                << "trial " << trial << " column " << c << " pen " << pen << " at ("
                                << px << ", " << py << "), rows " << first << ".." << last
                                << ", plot " << plotWidth << " x " << plotHeight;
                        }
                    }
                }
                ++compared;
            }
        }
        d.m_pDC = nullptr;
    }
    EXPECT_GT(compared, 300);
}

}  // namespace
