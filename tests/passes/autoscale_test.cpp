// The automatic Y scale, case by case, straight from the plot height and the curve cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/passes/PassHarness.h"
#include "tests/support/Rounds.h"

namespace {

struct ScaleCase {
    const char* name;
    std::vector<std::string> cells;  // spread over two curve columns, row by row
    int height;                      // B - T, with P = 50
    double stepY;
    double minY;
};

// Fills two curve columns with the cells and scales a plot area of the given height.
void Scale(CDiagram& d, const std::vector<std::string>& cells, int height) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        rows.push_back({"r", cells[i], i + 1 < cells.size() ? cells[i + 1] : ""});
    }
    SetData(d, {"X", "A", "B"}, rows);
    d.m_rcPlot = RECT{50, 50, 500, 50 + height};
    d.AutoScaleY();
}

TEST(AutoScaleTest, Cases) {
    const ScaleCase cases[] = {
        // Typical data: positive, across zero, with empty cells, small, constant, a short plot.
        {"3.2 .. 47.9, 47.9 reached by step 7", {"10", "3.2", "47.9", "20"}, 400, 7, -7},
        {"-23.5 .. 12", {"-23.5", "0", "12", "-1"}, 400, 5, -25},
        {"120 .. 180, empty cells skipped, 9 climbs to 10",
         {"150", "", "120", "180", ""},
         380,
         10,
         110},
        {"0.012 .. 0.087", {"0.05", "0.087", "0.012"}, 300, 0.02, -0.02},
        {"every value 7.5", {"7.5", "7.5", "7.5"}, 380, 1, 6},
        {"no whole step fits", {"4.2", "9.9"}, 40, 1, 3},
        // Around powers of ten.
        {"raw exactly 10", {"0", "80"}, 400, 20, -20},
        {"raw just below 1000", {"-999.9999999999", "0"}, 50, 1000, -1000},
        {"raw just below 1", {"-0.99999999999999989", "0"}, 50, 1, -1},
        // A plot one step tall keeps its bottom a step below min: the step climbs until the
        // largest value lies on the top row.
        {"raw just below 1000, one step tall", {"0", "999.9999999999"}, 50, 50000, -50000},
        {"raw just below 1, one step tall", {"0", "0.99999999999999989"}, 50, 50, -50},
        // Past 9 x 10^e to 1 x 10^(e+1) with a negative exponent.
        {"0.12 .. 0.18, 0.009 climbs to 0.01", {"0.12", "0.18"}, 380, 0.01, 0.11},
        // Where the bottom value falls.
        {"negative min on a whole step", {"-10", "25"}, 400, 5, -15},
        {"positive min on a whole step", {"10", "45"}, 400, 5, 5},
        {"positive min off the steps, 46 reached by step 6", {"11", "46"}, 400, 6, 0},
        {"a text without a number counts as 0", {"abc", "10", "45"}, 400, 7, -7},
        // Bounds and degenerate areas.
        {"values above 1e11 only", {"2e11", "3e11"}, 400, 3e10, 6e10},
        {"values below -1e11 only", {"-2e11", "-3e11"}, 400, 3e10, -3.3e11},
        {"equal values, no whole step", {"5.5", "5.5"}, 40, 1, 4},
        {"inverted area", {"3", "10"}, -50, -6, 6},
        {"inverted area, step 0 becomes 1", {"0", "1"}, -50, 1, -1},
        {"inverted area, leading digit saturates", {"0", "1e12"}, -50, -2147483647.0, 2147483647.0},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pass pass;
        Scale(pass.d, c.cells, c.height);
        EXPECT_EQ(pass.d.m_dStepY, c.stepY);
        EXPECT_EQ(pass.d.m_dMinY, c.minY);
    }
}

TEST(AutoScaleTest, WithoutValuesKeepsTheScale) {
    struct Case {
        const char* name;
        std::vector<std::string> cells;
    } const cases[] = {{"no rows", {}}, {"only empty cells", {"", "", "", ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass pass;
        pass.d.m_dMinY = 1.25;
        pass.d.m_dStepY = 0.5;
        Scale(pass.d, c.cells, 400);
        EXPECT_EQ(pass.d.m_dStepY, 0.5);
        EXPECT_EQ(pass.d.m_dMinY, 1.25);
    }
}

TEST(AutoScaleTest, LabelColumnTakesNoPart) {
    Pass pass;
    SetData(pass.d, {"X", "A"}, {{"1000", "10"}, {"-1000", "45"}});
    pass.d.m_rcPlot = RECT{50, 50, 500, 450};
    pass.d.AutoScaleY();
    EXPECT_EQ(pass.d.m_dStepY, 5);
    EXPECT_EQ(pass.d.m_dMinY, 5);
}

TEST(AutoScaleTest, FollowsCellsEditedThroughTheRowList) {
    // A new row list (here: one more row) is converted again before scaling.
    Pass pass;
    Scale(pass.d, {"10", "45"}, 400);
    ASSERT_EQ(pass.d.m_dMinY, 5);
    CStringArray row;
    row.Add(CString("r"));
    row.Add(CString("-10"));
    row.Add(CString("25"));
    pass.d.m_aRows.Add(row);
    pass.d.AutoScaleY();
    EXPECT_EQ(pass.d.m_dStepY, 8);
    EXPECT_EQ(pass.d.m_dMinY, -16);
}

// With room for at least one grid step, every finite value lies inside the plot area, and the
// step keeps one significant digit.
TEST(AutoScaleTest, EveryValueLiesInsideThePlot) {
    SCOPED_TRACE(SeedNote(20261213));
    std::mt19937 rng(20261213);
    for (int round = 0; round < Rounds(3000); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const double scale = std::pow(10.0, std::uniform_int_distribution<int>(-6, 9)(rng));
        const double offset = std::uniform_real_distribution<double>(-20, 20)(rng) * scale;
        const int count = std::uniform_int_distribution<int>(1, 40)(rng);
        std::vector<std::string> cells;
        std::vector<double> values;
        for (int i = 0; i < count; ++i) {
            const double v = offset + std::uniform_real_distribution<double>(-5, 5)(rng) * scale;
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", v);
            cells.push_back(text);
            values.push_back(std::atof(text));
        }
        const int height = std::uniform_int_distribution<int>(50, 1200)(rng);
        Pass pass;
        Scale(pass.d, cells, height);
        const double s = pass.d.m_dStepY;
        const double m = pass.d.m_dMinY;
        ASSERT_GT(s, 0);
        const int T = pass.d.m_rcPlot.top;
        const int B = pass.d.m_rcPlot.bottom;
        const std::int64_t shift = static_cast<std::int64_t>(m * 50 / s);
        for (const double v : values) {
            const std::int64_t y = B - static_cast<std::int64_t>(v * 50 / s) + shift;
            EXPECT_GE(y, T) << v << " with step " << s << ", bottom " << m;
            EXPECT_LE(y, B) << v << " with step " << s << ", bottom " << m;
        }
        const double digit = s / std::pow(10.0, std::floor(std::log10(s)));
        EXPECT_NEAR(digit, std::round(digit), 1e-9) << s;
    }
}

}  // namespace
