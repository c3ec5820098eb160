// The layout worked out before a pass is the one the pass draws with, and its mappings between
// rows and x, values and y agree with each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagram/Layout.h"
#include "tests/passes/PassHarness.h"

namespace {

std::vector<std::vector<std::string>> Rows(int n) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < n; ++i) {
        // Built with append: GCC 12 warns falsely (-Wrestrict) of "literal" + string in Release.
        std::string label("t");
        label.append(std::to_string(i));
        rows.push_back({label, std::to_string((i * 37) % 101 - 20),
                        i % 5 == 0 ? "" : std::to_string(i * 0.25)});
    }
    return rows;
}

TEST(LayoutTest, IsWhatThePassLeavesBehind) {
    struct Case {
        const char* name;
        int width, height, rows;
        bool legend, frame, autoscale;
    } const cases[] = {
        {"no rows", 400, 300, 0, true, true, true},
        {"one row", 400, 300, 1, true, true, true},
        {"a few rows", 640, 480, 7, true, true, true},
        {"more rows than pixels", 500, 400, 2000, true, true, true},
        {"no legend", 500, 400, 30, false, true, true},
        {"frame hidden keeps its rectangle", 500, 400, 30, true, false, true},
        {"fixed Y scale", 500, 400, 30, true, true, false},
        {"window smaller than its margins", 60, 40, 12, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass pass(c.width, c.height);
        CDiagram& d = pass.d;
        SetData(d, {"X", "A", "B"}, Rows(c.rows));
        d.m_bShowLegend = c.legend;
        d.m_bShowFrame = c.frame;
        d.m_bAutoScaleY = c.autoscale;
        d.m_dMinY = -3;
        d.m_dStepY = 2.5;

        const DiagramLayout lay = ComputeLayout(d);
        pass.Draw();
        EXPECT_EQ(lay.frame, d.m_rcFrame);
        EXPECT_EQ(lay.plot, d.m_rcPlot);
        EXPECT_EQ(lay.legendWidth, d.m_nLegendWidth);
        EXPECT_EQ(lay.stepPixX, d.m_nStepPixX);
        EXPECT_EQ(lay.minY, d.m_dMinY);
        EXPECT_EQ(lay.stepY, d.m_dStepY);
        // The curves' first row lies on the plot's left edge, at the value 0's pixel row.
        if (c.rows > 0) {
            EXPECT_EQ(lay.x.XOf(0), d.m_rcPlot.left);
            EXPECT_EQ(lay.x.XOf(1), d.m_rcPlot.left + d.m_nStepPixX);
        }
    }
}

TEST(LayoutTest, RowsAndPixelsMapBothWays) {
    struct Case {
        const char* name;
        int left;
        std::int64_t first, num, den, rows;
    } const cases[] = {
        {"whole pixel step", 50, 0, 7, 1, 300},
        {"a range wider than its rows", 40, 1000, 600, 37, 38},
        {"a range of more rows than pixels", 40, 5, 600, 99999, 100000},
        {"one pixel per row", 0, 0, 1, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMapping m(c.left, c.first, c.num, c.den);
        EXPECT_EQ(m.XOf(c.first), c.left);
        if (c.den != 1) {
            EXPECT_EQ(m.XOf(c.first + c.den), c.left + c.num);
        }
        int previous = m.XOf(c.first);
        for (std::int64_t i = c.first; i < c.first + c.rows; ++i) {
            const int x = m.XOf(i);
            ASSERT_GE(x, previous) << "row " << i;
            previous = x;
            // The row found at a row's own pixel lies on that pixel: with a pixel or more per
            // row, it is that row.
            const std::int64_t back = m.RowAt(x);
            EXPECT_EQ(m.XOf(back), x) << "row " << i;
            if (c.num >= c.den) {
                EXPECT_EQ(back, i);
            }
        }
        // Between rows, the nearer row is found.
        const int last = m.XOf(c.first + c.rows - 1);
        for (int x = c.left; x <= last; ++x) {
            const std::int64_t r = m.RowAt(x);
            const auto distance = [&](std::int64_t row) { return std::abs(m.XOf(row) - x); };
            EXPECT_LE(distance(r), distance(r + 1)) << "x " << x;
            EXPECT_LE(distance(r), distance(r - 1)) << "x " << x;
        }
    }
}

TEST(LayoutTest, ValuesAndPixelRowsMapBothWays) {
    // Bottom 450, a grid step of 50 pixels per 5: ten pixels per unit.
    const YMapping y(450, 50, -10, 5);
    EXPECT_EQ(y.YOf(-10), 450);
    EXPECT_EQ(y.YOf(-5), 400);
    EXPECT_EQ(y.YOf(0), 350);
    EXPECT_EQ(y.YOf(30), 50);
    EXPECT_EQ(y.ValueAt(450), -10);
    EXPECT_EQ(y.ValueAt(400), -5);
    EXPECT_EQ(y.ValueAt(350), 0);
    EXPECT_EQ(y.ValueAt(50), 30);
    for (int row = 50; row <= 450; ++row)
        EXPECT_LE(std::abs(y.YOf(y.ValueAt(row)) - row), 1) << row;
    // Without a pixel step every row shows the bottom value.
    EXPECT_EQ(YMapping(450, 0, -10, 5).ValueAt(100), -10);
}

}  // namespace
