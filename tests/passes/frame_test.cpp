// The outer frame and the tick marks.
#include <gtest/gtest.h>

#include <string>

#include "tests/passes/PassHarness.h"

namespace {

// A fitted frame is the window inset by 10 pixels on each side, so 640 x 480 gives (10, 10, 630,
// 470) and a 15 x 15 window gives the inverted (10, 10, 5, 5), which is still drawn; when not
// fitting or hidden, the frame keeps the (20, 20, 820, 520) the diagram already holds.
TEST(FrameTest, FitsToTheWindowAndDraws) {
    struct Case {
        const char* name;
        bool show;
        bool fit;
        int width, height;
        RECT frame;
        Lines trace;
    } const cases[] = {
        {"fitted",
         true,
         true,
         640,
         480,
         {10, 10, 630, 470},
         {"rect 10 10 630 470 pen=#000000/1 brush=#ffffff"}},
        {"kept when not fitting",
         true,
         false,
         640,
         480,
         {20, 20, 820, 520},
         {"rect 20 20 820 520 pen=#000000/1 brush=#ffffff"}},
        {"neither fitted nor drawn when hidden", false, true, 640, 480, {20, 20, 820, 520}, {}},
        {"a tiny window gives an inverted frame",
         true,
         true,
         15,
         15,
         {10, 10, 5, 5},
         {"rect 10 10 5 5 pen=#000000/1 brush=#ffffff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pass pass(c.width, c.height);
        pass.d.m_bShowFrame = c.show;
        pass.d.m_bFitToWindow = c.fit;
        // DrawFrame runs here without Draw, so the surface it draws on has to be set by hand.
        pass.d.m_pDC = &pass.dc;
        pass.d.DrawFrame();
        EXPECT_EQ(pass.d.m_rcFrame, c.frame);
        EXPECT_EQ(pass.All(), c.trace);
    }
}

// DrawTicks on its own, with the grid pen selected as the axes select it.
Lines Ticks(const RECT& plot, int stepPixX, int stepPixY, int ticks) {
    // DrawTicks draws with whatever pen is selected, so the grid pen is selected first to get the
    // pen=#c8c8fa/1 the expected lines carry.
    Pass pass;
    pass.d.m_rcPlot = plot;
    pass.d.m_nStepPixX = stepPixX;
    pass.d.m_nStepPixY = stepPixY;
    pass.d.m_nTicks = ticks;
    pass.d.m_pDC = &pass.dc;
    pass.dc.SelectObject(&pass.d.m_penGrid);
    pass.d.DrawTicks();
    return pass.All();
}

// An X tick is 5 pixels long, from one pixel above the bottom edge B up to B - 6.
std::string XTick(int x, int B) {
    return "line " + std::to_string(x) + " " + std::to_string(B - 1) + " " + std::to_string(x) +
           " " + std::to_string(B - 6) + " pen=#c8c8fa/1";
}

// A Y tick runs 5 pixels right, from one pixel inside the left edge L to L + 6.
std::string YTick(int L, int y) {
    return "line " + std::to_string(L + 1) + " " + std::to_string(y) + " " + std::to_string(L + 6) +
           " " + std::to_string(y) + " pen=#c8c8fa/1";
}

// The pixels per step divided by the ticks give each subdivision: 55 / 5 = 11 on X and 50 / 5 = 10
// on Y. Ticks start one subdivision in and stop before the far edge: 61 .. 479 gives 39, and 420
// .. 60 gives 37.
TEST(TicksTest, SubdivisionsOfBothAxesFillThePlot) {
    // Plot (50, 50, 490, 430), nine rows: Sx = 55, dx = 11; Sy = 50, dy = 10.
    const int xs[] = {61,  72,  83,  94,  105, 116, 127, 138, 149, 160, 171, 182, 193,
                      204, 215, 226, 237, 248, 259, 270, 281, 292, 303, 314, 325, 336,
                      347, 358, 369, 380, 391, 402, 413, 424, 435, 446, 457, 468, 479};
    Lines expected;
    for (int x : xs)
        expected.push_back(XTick(x, 430));
    for (int y = 420; y >= 60; y -= 10)
        expected.push_back(YTick(50, y));
    ASSERT_EQ(expected.size(), 39u + 37u);
    EXPECT_EQ(Ticks(RECT{50, 50, 490, 430}, 55, 50, 5), expected);
}

// The subdivision is the step divided by the ticks: 25 / 5 = 5 still draws, 24 / 5 = 4 drops both
// axes, and 20 / 5 = 4 on Y drops only Y.
TEST(TicksTest, TooNarrowSubdivisionsDrawNothing) {
    const RECT plot{0, 0, 100, 100};
    // dx = 5 is allowed: X ticks every 5 pixels, Y ticks every 10.
    Lines five;
    for (int x = 5; x < 100; x += 5)
        five.push_back(XTick(x, 100));
    for (int y = 90; y > 0; y -= 10)
        five.push_back(YTick(0, y));
    EXPECT_EQ(Ticks(plot, 25, 50, 5), five);
    // dx = 4: neither X nor Y ticks.
    EXPECT_EQ(Ticks(plot, 24, 50, 5), Lines{});
    // dy = 4: the X ticks stay.
    Lines xOnly;
    for (int x = 10; x < 100; x += 10)
        xOnly.push_back(XTick(x, 100));
    EXPECT_EQ(Ticks(plot, 50, 20, 5), xOnly);
    // No subdivisions.
    EXPECT_EQ(Ticks(plot, 50, 50, 0), Lines{});
}

}  // namespace
