// Fonts and text: face resolution, cell metrics, text boxes, anchors and undecodable bytes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "drawing/FontEngine.h"
#include "drawing/RasterDC.h"
#include "drawing/TraceDC.h"
#include "tests/surface/SurfaceTestUtil.h"

namespace {

// Background fill that differs from the white text box and from the grey glyphs, so any pixel
// still this red was left untouched by the text call.
constexpr COLORREF kRed = RGB(255, 0, 0);

// lf starts zeroed, so strncpy copying at most LF_FACESIZE - 1 characters always leaves the last
// byte zero: a long face name is cut short but stays terminated.
LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Measures through the engine singleton rather than a DC, giving the reference width that the
// DC-level tests below compare against.
int Width(const LOGFONT& lf, std::string_view text) {
    return FontEngine::Instance().Measure(lf, text).cx;
}

// A surface with a font of the diagram's kind selected.
struct TextSurface {
    // The default height of 14 is the one whose cell the tests below expect to be exactly 14
    // pixels, and the "Cyr" face exercises suffix substitution on every surface.
    explicit TextSurface(int width, int height, LONG fontHeight = 14) : dc(width, height) {
        const LOGFONT lf = Font("Arial Cyr", fontHeight);
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
    // A failed measurement fails the test through EXPECT_TRUE but still returns the
    // default-constructed size, so the caller goes on.
    CSize Extent(const std::string& text) {
        CSize size;
        EXPECT_TRUE(dc.GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &size));
        return size;
    }
    // Declared before dc, so it is built first and destroyed only after dc, which had it selected.
    CFont font;
    RasterDC dc;
};

}  // namespace

// Case is kept as given ("arial cyr" gives "arial"), and a trailing space is ignored. A suffix is
// dropped only when something is left ("Cyr" stays), "Black" is not a suffix, and an empty face
// maps to the generic family.
TEST(FontEngineTest, CharacterSetSuffixesAreDropped) {
    const std::pair<const char*, const char*> cases[] = {
        {"Arial Cyr", "Arial"},
        {"Arial CE", "Arial"},
        {"Arial Greek", "Arial"},
        {"Arial Baltic", "Arial"},
        {"Arial TUR", "Arial"},
        {"arial cyr", "arial"},
        {"Times New Roman Cyr", "Times New Roman"},
        {"Courier New Cyr", "Courier New"},
        {"Arial Cyr ", "Arial"},
        {"Arial", "Arial"},
        {"Arial Black", "Arial Black"},
        {"Cyr", "Cyr"},
        {"", "sans-serif"},
        {"MS Shell Dlg", "Microsoft Sans Serif"},
    };
    for (const auto& [face, family] : cases) {
        EXPECT_EQ(FontEngine::SubstituteFaceName(face), family) << face;
    }
}

// Beyond the family, the weight must pick the bold file, which is checked by a substring of the
// file path, and bold text must measure wider than regular.
TEST(FontEngineTest, FacesResolveToTheMetricCompatibleFamilies) {
    FontEngine& engine = FontEngine::Instance();
    const std::pair<const char*, const char*> cases[] = {
        {"Arial Cyr", "Liberation Sans"},
        {"Times New Roman Cyr", "Liberation Serif"},
        {"Courier New Cyr", "Liberation Mono"},
    };
    for (const auto& [face, family] : cases) {
        EXPECT_EQ(engine.FaceFor(Font(face, 14)).Family(), family) << face;
    }
    const FontFace& regular = engine.FaceFor(Font("Arial Cyr", 14));
    EXPECT_NE(regular.File().find("LiberationSans-Regular"), std::string::npos) << regular.File();
    const FontFace& bold = engine.FaceFor(Font("Arial Cyr", 18, FW_BOLD));
    EXPECT_NE(bold.File().find("LiberationSans-Bold"), std::string::npos) << bold.File();
    EXPECT_GT(Width(Font("Arial Cyr", 14, FW_BOLD), "Temperature"),
              Width(Font("Arial Cyr", 14), "Temperature"));
}

// A positive height is the whole cell, ascent plus descent (1854 + 434 = 2288 units), while a
// negative one is the em (2048 units). Fractions round to nearest, e.g. 12.96 gives 13. A zero
// height behaves like an em of 14.
TEST(FontEngineTest, CellHeightFollowsTheWindowsAscentAndDescent) {
    // Liberation Sans: 2048 units per em, Windows ascent 1854 and descent 434.
    struct Case {
        LONG height;
        int cell;
        int ascent;
    };
    const Case cases[] = {
        {14, 14, 11},   // 1854 * 14 / 2288 = 11.3
        {16, 16, 13},   // 12.96
        {18, 18, 15},   // 14.59
        {-14, 16, 13},  // an em of 14: ascent 12.67, descent 2.97
        {0, 16, 13},    // the default height
    };
    for (const Case& c : cases) {
        const FontFace& face = FontEngine::Instance().FaceFor(Font("Arial Cyr", c.height));
        EXPECT_EQ(face.CellHeight(), c.cell) << c.height;
        EXPECT_EQ(face.Ascent(), c.ascent) << c.height;
        // "Ag" has both an ascender and a descender, yet the measured height must equal the cell
        // height, not the ink height.
        EXPECT_EQ(FontEngine::Instance().Measure(Font("Arial Cyr", c.height), "Ag").cy, c.cell);
    }
}

// Each pair is one that kerning commonly tightens, so an exact sum of single-character widths
// shows that advances are integers and that no pair adjustment is applied.
TEST(FontEngineTest, AdvancesAreWholePixelsAddedWithoutKerning) {
    const LOGFONT lf = Font("Arial Cyr", 14);
    for (std::string_view text : {"AV", "To", "Wa", "r.", "1.5"}) {
        int sum = 0;
        for (char c : text)
            sum += Width(lf, std::string_view(&c, 1));
        EXPECT_EQ(Width(lf, text), sum) << text;
    }
    // Digits share one advance, so numbers of equal length are equally wide.
    EXPECT_EQ(Width(lf, "0123456789"), 10 * Width(lf, "0"));
    // Guards the previous equality, which a zero width would make pass trivially.
    EXPECT_GT(Width(lf, "0"), 0);
}

TEST(FontEngineTest, UndecodableBytesMeasureAsReplacementCharacters) {
    const LOGFONT lf = Font("Arial Cyr", 14);
    const int replacement = Width(lf, "\xEF\xBF\xBD");
    // Stops the test on a zero width, which would make every comparison below hold trivially.
    ASSERT_GT(replacement, 0);
    EXPECT_EQ(Width(lf, "\xff"), replacement);
    // The multipliers show that each stray byte counts as one replacement, not the broken sequence
    // as a whole: two bytes present, two replacements.
    EXPECT_EQ(Width(lf, "a\xe2\x82"), Width(lf, "a") + 2 * replacement) << "a cut sequence";
    EXPECT_EQ(Width(lf, "\xc0\xaf"), 2 * replacement) << "an overlong sequence";
    EXPECT_EQ(Width(lf, "\xed\xa0\x80"), 3 * replacement) << "a surrogate";
    // A valid sequence is one character, measured by its own glyph: Zhe (U+0416).
    const int zhe = FontEngine::Instance().FaceFor(lf).GetGlyph(U'\u0416').advance;
    ASSERT_GT(zhe, 0);
    EXPECT_EQ(Width(lf, "\xd0\x96"), zhe) << "a valid sequence";
    EXPECT_EQ(Width(lf,
                    "a\xd0\x96"
                    "a"),
              2 * Width(lf, "a") + zhe)
        << "a valid sequence";
    // Makes sure the glyph and the replacement differ, so the valid-sequence checks really
    // distinguish decoding from fallback.
    EXPECT_NE(Width(lf, "\xd0\x96"), replacement);
}

// The looser bound for INT_MIN allows for a negative height naming the em, whose cell is taller
// than the em (an em of 14 gives a cell of 16 above).
TEST(FontEngineTest, UnknownFacesFallBackToSomeFace) {
    const FontFace& face = FontEngine::Instance().FaceFor(Font("No Such Face Anywhere Cyr", 14));
    EXPECT_FALSE(face.Family().empty());
    EXPECT_EQ(face.CellHeight(), 14);
    EXPECT_GT(Width(Font("No Such Face Anywhere Cyr", 14), "abc"), 0);
    // Heights far beyond any screen are limited, not allocated.
    EXPECT_LE(FontEngine::Instance().FaceFor(Font("Arial", INT_MAX)).CellHeight(), 2000);
    EXPECT_LE(FontEngine::Instance().FaceFor(Font("Arial", INT_MIN)).CellHeight(), 3000);
}

TEST(TextOutTest, FillsItsBoxWhiteAndDrawsInsideIt) {
    TextSurface s(80, 30);
    s.dc.FillSolidRect(0, 0, 80, 30, kRed);
    const std::string text = "Hx 12";
    const CSize size = s.Extent(text);
    EXPECT_EQ(size.cy, 14);
    EXPECT_EQ(size.cx, Width(Font("Arial Cyr", 14), text));
    ASSERT_TRUE(s.dc.TextOut(5, 6, CString(text.c_str())));
    bool ink = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The box is exactly the measured extent from the text origin, so a fill even one
            // pixel wider or narrower than GetTextExtentPoint32 reports fails here.
            const bool inBox = x >= 5 && x < 5 + size.cx && y >= 6 && y < 6 + size.cy;
            const COLORREF c = s.dc.GetPixel(x, y);
            if (!inBox) {
                EXPECT_EQ(c, kRed) << x << "," << y;
                continue;
            }
            EXPECT_NE(c, kRed) << "the box is filled, at " << x << "," << y;
            // Glyphs blend black over white: greys only.
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
                << x << "," << y;
            // Zero is black, the default text colour; a pixel at full coverage must reach it
            // exactly.
            ink = ink || c == 0;
        }
    }
    EXPECT_TRUE(ink) << "fully covered pixels are in the text colour";
}

// Blending blue (0,0,255) over white (255,255,255) moves red and green together and leaves blue at
// 255, so every pixel, untouched ones included, must have that form.
TEST(TextOutTest, TextColourBlendsOverTheWhiteBackground) {
    TextSurface s(60, 20);
    s.dc.SetTextColor(RGB(0, 0, 255));
    s.dc.TextOut(2, 2, CString("Hello"));
    bool solid = false, partial = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = s.dc.GetPixel(x, y);
            EXPECT_TRUE(GetBValue(c) == 255 && GetRValue(c) == GetGValue(c)) << x << "," << y;
            solid = solid || c == RGB(0, 0, 255);
            partial = partial || (GetRValue(c) > 0 && GetRValue(c) < 255);
        }
    }
    EXPECT_TRUE(solid);
    EXPECT_TRUE(partial) << "edges are anti-aliased";
}

TEST(TextOutTest, CentredTextIsAnchoredAtItsTopCentre) {
    for (const std::string text : {"12", "123", "Label 7", "W"}) {
        TextSurface centred(60, 20);
        const CSize size = centred.Extent(text);
        // SetTextAlign returns the previous alignment, which on a fresh surface must be left and
        // top.
        EXPECT_EQ(centred.dc.SetTextAlign(TA_CENTER), TA_LEFT | TA_TOP);
        centred.dc.TextOut(30, 3, CString(text.c_str()));
        TextSurface left(60, 20);
        // The half width truncates: an extent of 21 puts the left-aligned text at 30 - 10 = 20,
        // and centred text must land on the same pixels.
        left.dc.TextOut(30 - size.cx / 2, 3, CString(text.c_str()));
        EXPECT_EQ(Picture(centred.dc), Picture(left.dc)) << text;
        // Guards against both pictures being blank, which would also compare equal.
        EXPECT_FALSE(Painted(left.dc).empty());
    }
}

// The 40x20 surface is a window onto the 100x40 one at (30,10), with the text shifted by (dx, dy).
// Each offset pushes it past the left, top, right or bottom edge, or a corner.
TEST(TextOutTest, ClipsAtTheEdgesAndSkipsTextOffTheImage) {
    // Text cut by an edge paints what the uncut text paints there.
    TextSurface whole(100, 40);
    whole.dc.TextOut(20, 12, CString("Edge 42"));
    const std::pair<int, int> offsets[] = {{-25, 0}, {0, -17}, {28, 0}, {0, 10}, {-25, -17}};
    for (const auto& [dx, dy] : offsets) {
        TextSurface cut(40, 20);
        cut.dc.TextOut(20 + dx - 30, 12 + dy - 10, CString("Edge 42"));
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Maps a pixel of the cut surface back to the whole one. For dx = -25 the text
                // starts at x = -35, so cut x = 0 is whole x = 55.
                const int wx = x + 30 - dx, wy = y + 10 - dy;
                const COLORREF expected = (wx >= 0 && wx < 100 && wy >= 0 && wy < 40)
                                              ? whole.dc.GetPixel(wx, wy)
                                              : RGB(255, 255, 255);
                // ASSERT stops at the first mismatch instead of reporting every pixel of every
                // offset.
                ASSERT_EQ(cut.dc.GetPixel(x, y), expected)
                    << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
    TextSurface far(10, 10);
    far.dc.FillSolidRect(0, 0, 10, 10, kRed);
    for (const POINT p : {POINT{INT_MAX, 0}, POINT{INT_MIN, 0}, POINT{0, INT_MAX},
                          POINT{0, INT_MIN}, POINT{1000000, 5}}) {
        EXPECT_TRUE(far.dc.TextOut(p.x, p.y, CString("far away")));
        // After the first point, the rest are drawn centred, so the extreme coordinates are tried
        // with both anchors; each call must still report success.
        far.dc.SetTextAlign(TA_CENTER);
    }
    EXPECT_EQ(Painted(far.dc, kRed), PixelSet{});
}

// Invalid bytes must measure as the engine measures them, and the given length rules over any
// embedded NUL. Zero length is accepted, negative lengths are refused, and empty text still has
// the full cell height.
TEST(TextOutTest, UndecodableAndEmptyTextsDoNotBreak) {
    TextSurface s(60, 20);
    const std::string bad = "\xff\xfe\xc3 \xe2\x82";
    EXPECT_EQ(s.Extent(bad).cx, Width(Font("Arial Cyr", 14), bad));
    EXPECT_TRUE(s.dc.TextOut(1, 1, bad.data(), static_cast<int>(bad.size())));
    const char withNul[] = {'a', '\0', 'b'};
    EXPECT_TRUE(s.dc.TextOut(1, 1, withNul, 3));
    EXPECT_TRUE(s.dc.TextOut(1, 1, "", 0));
    EXPECT_FALSE(s.dc.TextOut(1, 1, "abc", -1));
    CSize size;
    EXPECT_TRUE(s.dc.GetTextExtentPoint32("", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 14);
    EXPECT_FALSE(s.dc.GetTextExtentPoint32("abc", -2, &size));
}

// Both surfaces get the same CFont, so any difference in extents, for plain, multi-byte or invalid
// text, comes from the surfaces themselves.
TEST(TextOutTest, TraceAndRasterSurfacesMeasureAlike) {
    TraceCollector trace;
    TraceDC traced(trace, FontEngine::Instance());
    TextSurface s(10, 10);
    traced.SelectObject(&s.font);
    for (const std::string text : {"10:00", "Enginespeed", "\xd0\x96\xd0\xb8\xd0\xb2", "\xff"}) {
        CSize a, b;
        traced.GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &a);
        s.dc.GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &b);
        EXPECT_EQ(a, b) << text;
    }
}
