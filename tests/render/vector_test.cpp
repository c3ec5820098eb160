// The vector surface against the trace of the same pass: every line, rectangle, fill and text of
// the trace is in the SVG, in order, in its colour, covering the pixel area the raster surface
// paints; what lies off the page is left out; the texts are there to be searched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "drawing/FontEngine.h"
#include "drawing/TraceDC.h"
#include "drawing/VectorDC.h"
#include "tests/support/TempFile.h"

namespace {

struct Pt {
    double x, y;
};

// One painted primitive, as the SVG has it and as the trace says it must be.
struct Prim {
    enum Kind { kFill, kStroke, kGlyphs } kind;
    COLORREF color = 0;
    double width = 0;        // of a stroke
    std::vector<Pt> points;  // a filled polygon's corners, a stroke segment's ends, glyph origins
};

std::string Describe(const Prim& p) {
    std::string s = p.kind == Prim::kFill ? "fill" : p.kind == Prim::kStroke ? "stroke" : "glyphs";
    char buf[64];
    std::snprintf(buf, sizeof buf, " #%06lx w=%g", static_cast<unsigned long>(p.color), p.width);
    s += buf;
    for (const Pt& q : p.points) {
        std::snprintf(buf, sizeof buf, " (%g,%g)", q.x, q.y);
        s += buf;
    }
    return s;
}

// cairo keeps coordinates in 1/256 of a unit.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1.0 / 256 + 1e-6;
}

// Polygons compare as sets of corners (the order and turning of a band are the surface's
// choice); segments and glyph origins in order.
bool Same(const Prim& a, const Prim& b) {
    if (a.kind != b.kind || a.color != b.color || !Near(a.width, b.width) ||
        a.points.size() != b.points.size()) {
        return false;
    }
    auto pa = a.points, pb = b.points;
    if (a.kind == Prim::kFill) {
        auto less = [](const Pt& p, const Pt& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; };
        for (auto* v : {&pa, &pb}) {
            for (Pt& p : *v)  // corners lie at least half a pixel apart
                p = Pt{std::round(p.x * 64) / 64, std::round(p.y * 64) / 64};
            std::sort(v->begin(), v->end(), less);
        }
    }
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (!Near(pa[i].x, pb[i].x) || !Near(pa[i].y, pb[i].y))
            return false;
    }
    return true;
}

std::string Attr(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + name.size() + 3;
    return element.substr(from, element.find('"', from) - from);
}

// "rgb(100%,50.196078%,0%)" in a style.
COLORREF StyleColor(const std::string& style, const std::string& property) {
    const std::size_t at = style.find(property + ":rgb(");
    if (at == std::string::npos)
        return 0xFFFFFFFF;
    const char* p = style.c_str() + at + property.size() + 5;
    int c[3];
    for (int& v : c) {
        char* end = nullptr;
        v = static_cast<int>(std::lround(std::strtod(p, &end) * 255 / 100));
        p = end + 2;  // "%,"
    }
    return RGB(c[0], c[1], c[2]);
}

// The drawing of cairo's SVG (after its glyph definitions) as primitives: a filled path's
// subpaths, a stroked path's segments, a run of glyph uses.
std::vector<Prim> ParseSvg(const std::string& svg) {
    std::vector<Prim> out;
    std::size_t pos = svg.find("</defs>");
    EXPECT_NE(pos, std::string::npos);
    while ((pos = svg.find('<', pos + 1)) != std::string::npos) {
        const std::string element = svg.substr(pos, svg.find('>', pos) - pos + 1);
        const std::string style = Attr(element, "style");
        if (element.rfind("<path", 0) == 0) {
            const bool stroke = style.find("stroke:rgb(") != std::string::npos;
            const COLORREF color = StyleColor(style, stroke ? "stroke" : "fill");
            const double width =
                stroke ? std::strtod(style.c_str() + style.find("stroke-width:") + 13, nullptr) : 0;
            std::vector<std::vector<Pt>> subpaths;
            const std::string d = Attr(element, "d");
            const char* p = d.c_str();
            while (*p) {
                while (*p == ' ')
                    ++p;
                if (!*p)
                    break;
                const char op = *p++;
                if (op == 'M' || op == 'L') {
                    char* end = nullptr;
                    const double x = std::strtod(p, &end);
                    const double y = std::strtod(end, &end);
                    p = end;
                    if (op == 'M')
                        subpaths.emplace_back();
                    subpaths.back().push_back(Pt{x, y});
                } else if (op == 'Z') {
                    if (stroke)  // a closed outline ends where it began
                        subpaths.back().push_back(subpaths.back().front());
                } else {
                    ADD_FAILURE() << "unexpected path operator " << op;
                    break;
                }
            }
            for (const auto& sub : subpaths) {
                if (sub.size() < 2)
                    continue;  // cairo's move after a closed subpath
                if (!stroke) {
                    out.push_back(Prim{Prim::kFill, color, 0, sub});
                    continue;
                }
                for (std::size_t i = 1; i < sub.size(); ++i)
                    out.push_back(Prim{Prim::kStroke, color, width, {sub[i - 1], sub[i]}});
            }
        } else if (element.rfind("<rect", 0) == 0) {  // cairo's paint of the whole page
            const double x = std::strtod(Attr(element, "x").c_str(), nullptr);
            const double y = std::strtod(Attr(element, "y").c_str(), nullptr);
            const double r = x + std::strtod(Attr(element, "width").c_str(), nullptr);
            const double b = y + std::strtod(Attr(element, "height").c_str(), nullptr);
            out.push_back(
                Prim{Prim::kFill, StyleColor(style, "fill"), 0, {{x, y}, {r, y}, {r, b}, {x, b}}});
        } else if (element.rfind("<g style=", 0) == 0) {
            Prim run{Prim::kGlyphs, StyleColor(style, "fill"), 0, {}};
            const std::size_t end = svg.find("</g>", pos);
            for (std::size_t u = svg.find("<use", pos); u < end; u = svg.find("<use", u + 1)) {
                const std::string use = svg.substr(u, svg.find('>', u) - u + 1);
                run.points.push_back(Pt{std::strtod(Attr(use, "x").c_str(), nullptr),
                                        std::strtod(Attr(use, "y").c_str(), nullptr)});
            }
            out.push_back(run);
            pos = end;
        } else if (element.rfind("<g fill-opacity=\"0\"", 0) == 0) {
            break;  // the searchable texts, checked on their own
        }
    }
    return out;
}

// cairo joins a stroke's consecutive segments that run on in the same direction into one; so do
// both sides of the comparison.
std::vector<Prim> JoinStraightRuns(const std::vector<Prim>& prims) {
    std::vector<Prim> out;
    for (const Prim& p : prims) {
        if (!out.empty() && p.kind == Prim::kStroke && out.back().kind == Prim::kStroke &&
            out.back().color == p.color && out.back().width == p.width) {
            Prim& q = out.back();
            const Pt a = q.points[0], b = q.points[1], c = p.points[1];
            const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
            const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
            if (Near(b.x, p.points[0].x) && Near(b.y, p.points[0].y) && std::fabs(cross) < 1e-9 &&
                dot > 0) {
                q.points[1] = c;
                continue;
            }
        }
        out.push_back(p);
    }
    return out;
}

constexpr double kCut = 4;  // the margin outside the page where the surface cuts shapes

// What the raster surface paints for each traced call, as the vector primitives that cover the
// same pixel area. The test's pages are small enough that nothing needs cutting but texts and
// lines running off them, which the fixtures avoid or test on their own.
struct Expectation {
    int width, height;
    std::vector<Prim> prims;

    void Box(double l, double t, double r, double b, COLORREF c) {
        l = std::max(l, -kCut);
        t = std::max(t, -kCut);
        r = std::min(r, width + kCut);
        b = std::min(b, height + kCut);
        if (l < r && t < b)
            prims.push_back(Prim{Prim::kFill, c, 0, {{l, t}, {r, t}, {r, b}, {l, b}}});
    }

    void Line(const TraceRecord& r) {
        const long long x0 = r.a, y0 = r.b, x1 = r.c, y1 = r.d;
        if (r.penWidth > 1) {
            const double o = r.penWidth % 2 == 0 ? 0 : 0.5;
            prims.push_back(Prim{Prim::kStroke,
                                 r.penColor,
                                 static_cast<double>(r.penWidth),
                                 {{x0 + o, y0 + o}, {x1 + o, y1 + o}}});
            return;
        }
        if (x0 == x1 && y0 == y1)
            return;
        // The raster walk paints n pixels along the major axis, from the start to one short of
        // the end; the band spans their outer edges, one pixel thick, centred on the line
        // through the pixel centres.
        const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
        const long long a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1;
        const long long b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
        const long long last = a1 > a0 ? a1 - 1 : a1 + 1;
        const double edges[2] = {static_cast<double>(a1 > a0 ? a0 : a0 + 1),
                                 static_cast<double>(a1 > a0 ? last + 1 : last)};
        std::vector<Pt> corners;
        for (const double a : edges) {
            const double b = b0 + 0.5 + (a - (a0 + 0.5)) * (b1 - b0) / double(a1 - a0);
            for (const double side : {-0.5, 0.5})
                corners.push_back(xMajor ? Pt{a, b + side} : Pt{b + side, a});
        }
        prims.push_back(Prim{Prim::kFill, r.penColor, 0, corners});
    }

    void Rect(const TraceRecord& r) {
        const long long l = std::min(r.a, r.c), rt = std::max(r.a, r.c);
        const long long t = std::min(r.b, r.d), b = std::max(r.b, r.d);
        if (l == rt || t == b)
            return;
        Box(l, t, rt, b, r.color);
        if (r.penWidth <= 1) {
            Box(l, t, rt, t + 1, r.penColor);
            Box(l, b - 1, rt, b, r.penColor);
            Box(l, t, l + 1, b, r.penColor);
            Box(rt - 1, t, rt, b, r.penColor);
            return;
        }
        const double o = r.penWidth % 2 == 0 ? 0 : 0.5;
        const Pt c[] = {
            {l + o, t + o}, {rt - 1 + o, t + o}, {rt - 1 + o, b - 1 + o}, {l + o, b - 1 + o}};
        for (int i = 0; i < 4; ++i) {
            prims.push_back(Prim{Prim::kStroke,
                                 r.penColor,
                                 static_cast<double>(r.penWidth),
                                 {c[i], c[(i + 1) % 4]}});
        }
    }

    void Text(const TraceRecord& r) {
        LOGFONT lf{};
        lf.lfHeight = r.fontHeight;
        lf.lfWeight = r.fontWeight;
        std::strcpy(lf.lfFaceName, "Arial Cyr");
        FontFace& face = FontEngine::Instance().FaceFor(lf);
        const std::string_view text = r.text.view();
        const int w = face.Measure(text);
        const long long left = r.centered ? r.a - w / 2 : r.a;
        Box(left, r.b, left + w, r.b + face.CellHeight(), RGB(255, 255, 255));
        Prim run{Prim::kGlyphs, r.color, 0, {}};
        int penX = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            run.points.push_back(Pt{double(left + penX), double(r.b + face.Ascent())});
            penX += face.GetGlyph(FontFace::Decode(text, pos)).advance;
        }
        prims.push_back(run);
    }

    explicit Expectation(int w, int h, const std::vector<TraceRecord>& trace)
        : width(w), height(h) {
        Box(0, 0, w, h, RGB(255, 255, 255));  // the white page
        for (const TraceRecord& r : trace) {
            switch (r.kind) {
                case TraceRecord::Kind::kFill:
                    if (r.c > 0 && r.d > 0)
                        Box(r.a, r.b, double(r.a) + r.c, double(r.b) + r.d, r.color);
                    break;
                case TraceRecord::Kind::kRect:
                    Rect(r);
                    break;
                case TraceRecord::Kind::kLine:
                    Line(r);
                    break;
                case TraceRecord::Kind::kText:
                    Text(r);
                    break;
                default:
                    break;
            }
        }
    }
};

const char kTitle[] = "Engine test, bench 4 \xC3\xBC & <more>";
const std::string kData = std::string(kTitle) +
                          "\n"
                          "Time; Speed; Load; Temp\n"
                          "10:00; 1200; 35; 80\n"
                          "10:05; 1450; 40; 82\n"
                          "10:10; 1500; 38; 85\n"
                          "10:15; 900; 45; 88\n"
                          "10:20; 1700; 20; 90\n";

struct Drawn {
    std::vector<TraceRecord> trace;
    std::string document;
};

Drawn DrawDiagram(const std::string& data, int width, int height, VectorFormat format,
                  void (*set)(CDiagram&) = nullptr) {
    TempFile file(data, "engine.csv");
    CFixedSizeWnd wnd(width, height);
    CDiagram d(&wnd);
    EXPECT_TRUE(d.Load(CString(file.path().c_str())));
    if (set)
        set(d);
    TraceCollector collector;
    VectorDC vdc(format, width, height, DocumentInfo{"quorvel-render test", "T", "engine.csv", ""});
    TracingDC dc(collector, vdc);
    d.Draw(&dc);
    Drawn out{collector.records, {}};
    std::string error;
    EXPECT_TRUE(vdc.Finish(out.document, error)) << error;
    return out;
}

}  // namespace

TEST(VectorSurfaceTest, TheSvgCoversWhatTheRasterSurfacePaintsForEveryTracedCall) {
    struct Case {
        const char* name;
        void (*set)(CDiagram&);
    };
    const Case cases[] = {
        {"one-pixel pens", nullptr},
        {"wide pens and marks",
         [](CDiagram& d) {
             d.m_nLineWidth = 3;
             d.m_bShowMarks = true;
         }},
        {"even pen width, no grids",
         [](CDiagram& d) {
             d.m_nLineWidth = 2;
             d.m_bGridX = d.m_bGridY = false;
         }},
    };
    for (const Case& c : cases) {
        const Drawn drawn = DrawDiagram(kData, 400, 300, VectorFormat::kSvg, c.set);
        const std::vector<Prim> got = JoinStraightRuns(ParseSvg(drawn.document));
        const std::vector<Prim> want = JoinStraightRuns(Expectation(400, 300, drawn.trace).prims);
        ASSERT_GT(want.size(), 40u) << c.name;
        const std::size_t n = std::min(got.size(), want.size());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_TRUE(Same(got[i], want[i]))
                << c.name << ", primitive " << i << "\n got " << Describe(got[i]) << "\nwant "
                << Describe(want[i]);
        }
        EXPECT_EQ(got.size(), want.size()) << c.name;
    }
}

TEST(VectorSurfaceTest, TextsCanBeSearchedAndTheDocumentSaysWhereItCameFrom) {
    const Drawn drawn = DrawDiagram(kData, 400, 300, VectorFormat::kSvg);
    const std::string& svg = drawn.document;
    // Every text drawn, in order, as transparent text over the glyphs, escaped for XML.
    std::vector<std::string> traced;
    for (const TraceRecord& r : drawn.trace) {
        if (r.kind == TraceRecord::Kind::kText)
            traced.push_back(std::string(r.text.view()));
    }
    std::vector<std::string> searchable;
    for (std::size_t at = svg.find("<text "); at != std::string::npos;
         at = svg.find("<text ", at + 1)) {
        const std::size_t from = svg.find('>', at) + 1;
        searchable.push_back(svg.substr(from, svg.find("</text>", from) - from));
    }
    ASSERT_EQ(searchable.size(), traced.size());
    for (std::size_t i = 0; i < traced.size(); ++i) {
        if (traced[i] == kTitle) {
            EXPECT_EQ(searchable[i], "Engine test, bench 4 \xC3\xBC &amp; &lt;more&gt;");
        } else {
            EXPECT_EQ(searchable[i], traced[i]);
        }
    }
    EXPECT_NE(std::find(traced.begin(), traced.end(), kTitle), traced.end());
    EXPECT_NE(svg.find("<g fill-opacity=\"0\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"400px\" height=\"300px\" viewBox=\"0 0 400 300\""),
              std::string::npos);
    EXPECT_NE(svg.find("<title>T</title>"), std::string::npos);
    EXPECT_NE(svg.find("<dc:source>engine.csv</dc:source>"), std::string::npos);
    EXPECT_NE(svg.find("<dc:creator>quorvel-render test</dc:creator>"), std::string::npos);
}

TEST(VectorSurfaceTest, WhatLiesOffThePageIsNotWritten) {
    // Three hundred rows 50 pixels apart: all but the first few segments of each curve lie right
    // of the page, and a value of 1e300 sends one far below it.
    std::string data = "Long log\nTime; A; B\n";
    for (int i = 0; i < 300; ++i) {
        data += std::to_string(i) + "; " + std::to_string(i % 7) + "; " +
                (i == 2 ? std::string("1e300") : std::to_string(i % 5)) + "\n";
    }
    for (VectorFormat format : {VectorFormat::kSvg, VectorFormat::kPdf}) {
        const Drawn drawn = DrawDiagram(data, 400, 300, format, [](CDiagram& d) {
            d.m_bAutoScaleY = false;  // keep the scale the data's 1e300 would blow up
        });
        std::size_t onPage = 0, lines = 0;
        for (const TraceRecord& r : drawn.trace) {
            if (r.kind != TraceRecord::Kind::kLine)
                continue;
            ++lines;
            if (std::max(r.a, r.c) >= 0 && std::min(r.a, r.c) < 400 && std::max(r.b, r.d) >= 0 &&
                std::min(r.b, r.d) < 300) {
                ++onPage;
            }
        }
        ASSERT_GT(lines, 600u);
        if (format == VectorFormat::kPdf) {
            // Not every line of the trace, nor anything near it, is in the page's content.
            EXPECT_LT(drawn.document.size(), 40000u);
            continue;
        }
        const std::vector<Prim> got = ParseSvg(drawn.document);
        std::size_t bands = 0;
        for (const Prim& p : got) {
            for (const Pt& q : p.points) {
                EXPECT_TRUE(q.x >= -kCut && q.x <= 400 + kCut && q.y >= -kCut && q.y <= 300 + kCut)
                    << Describe(p);
            }
            bands += p.kind == Prim::kFill && p.color != RGB(255, 255, 255) && p.points.size() == 4;
        }
        EXPECT_LE(bands, onPage + 200) << "no more shapes than the lines on the page and the boxes";
    }
}
