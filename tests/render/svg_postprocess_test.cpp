// The edits made to cairo's SVG output, fed with what this system's cairo really writes. They rely
// on the shape of that output (one root element, "surfaceN" ids counted over the process); when a
// new cairo writes something else, these tests say what changed instead of letting documents come
// out quietly wrong.
#include <cairo-svg.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "drawing/SvgPostProcess.h"

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A small drawing as cairo writes it, through the calls VectorDC makes: a white page and two
// boxes, one half transparent. (No text: cairo's own font selection keeps fontconfig data that the
// leak checker reports, and glyph ids count per document anyway. No surface painted onto another:
// VectorDC never does, and cairo leaks a little memory doing it.)
std::string CairoSvg() {
    std::string out;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(Append, &out, 120, 80);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.5, 0, 0);
    cairo_rectangle(cr, 10, 10, 30, 20);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 50, 10, 30, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    EXPECT_EQ(status, CAIRO_STATUS_SUCCESS) << cairo_status_to_string(status);
    return out;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The numbers N of the surface ids written as `before` "surface" N `after`.
std::set<std::string> Numbers(const std::string& svg, const std::string& before,
                              const std::string& after) {
    std::set<std::string> numbers;
    const std::string head = before + "surface";
    for (std::size_t at = svg.find(head); at != std::string::npos; at = svg.find(head, at + 1)) {
        const std::size_t from = at + head.size();
        std::size_t end = from;
        while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9')
            ++end;
        if (end > from && svg.compare(end, after.size(), after) == 0)
            numbers.insert(svg.substr(from, end - from));
    }
    return numbers;
}

std::set<std::string> Defined(const std::string& svg) {
    return Numbers(svg, "id=\"", "\"");
}

}  // namespace

TEST(SvgPostProcessTest, CairoWritesTheShapeTheEditsRelyOn) {
    const std::string svg = CairoSvg();
    ASSERT_EQ(Count(svg, "<svg"), 1u)
        << "cairo's SVG no longer has exactly one <svg> element, inside which the document's "
           "title, metadata and searchable texts are put. cairo wrote:\n"
        << svg;
    ASSERT_EQ(Count(svg, "</svg>"), 1u) << "cairo wrote:\n" << svg;
    ASSERT_FALSE(Defined(svg).empty())
        << "cairo no longer names its surfaces id=\"surfaceN\": RenumberSurfaces has to follow "
           "the new spelling. cairo wrote:\n"
        << svg;
}

TEST(SvgPostProcessTest, TheSameDrawingGivesTheSameDocument) {
    // cairo counts its surfaces over the whole process, so its two documents differ; the finished
    // ones must not.
    const std::string first = CairoSvg();
    const std::string second = CairoSvg();
    EXPECT_NE(first, second)
        << "cairo's SVG no longer depends on what the process drew before; the renumbering of "
           "its surface ids may go";
    std::string a, b, error;
    ASSERT_TRUE(FinishCairoSvg(first, "", "", a, error)) << error;
    ASSERT_TRUE(FinishCairoSvg(second, "", "", b, error)) << error;
    EXPECT_EQ(a, b) << "cairo's SVG holds something else that depends on what the process drew "
                       "before; it has to be renumbered too. First:\n"
                    << a << "\nSecond:\n"
                    << b;
    EXPECT_EQ(Defined(a).count("1"), 1u) << "the numbers start at 1:\n" << a;
}

TEST(SvgPostProcessTest, HeadAndTailGoInsideTheRootElement) {
    const std::string svg = CairoSvg();
    std::string finished, error;
    ASSERT_TRUE(FinishCairoSvg(svg, "<title>T</title>", "<g id=\"tail\"/>", finished, error))
        << error;
    const std::size_t open = finished.find("<svg");
    ASSERT_NE(open, std::string::npos);
    EXPECT_EQ(finished.compare(finished.find('>', open) + 1, 16, "<title>T</title>"), 0)
        << finished;
    const std::size_t tail = finished.rfind("<g id=\"tail\"/></svg>");
    ASSERT_NE(tail, std::string::npos) << finished;
    EXPECT_EQ(finished.find_first_not_of("\n", tail + 20), std::string::npos) << finished;
    EXPECT_EQ(Count(finished, "<title>T</title>"), 1u) << finished;
}

TEST(SvgPostProcessTest, WhatIsNoSvgDocumentIsAnError) {
    for (const char* text : {"", "<svg", "<svg width=\"1\">", "</svg><svg>", "<html></html>"}) {
        std::string finished = "unchanged", error;
        EXPECT_FALSE(FinishCairoSvg(text, "<title>T</title>", "", finished, error)) << text;
        EXPECT_EQ(error, "cairo wrote no SVG document") << text;
        EXPECT_EQ(finished, "unchanged") << text;
    }
}

TEST(SvgPostProcessTest, OnlyWholeSurfaceIdsAreRenumbered) {
    // Ids in order of first appearance; "surface" as a word or without a number stays.
    const std::string in =
        "<g id=\"surface17\"><use xlink:href=\"#surface9\"/><use xlink:href=\"#surface17\"/>"
        "<text>surface12 surface</text><g id=\"surface\"/><g id=\"surface9\"/></g>";
    EXPECT_EQ(RenumberSurfaces(in),
              "<g id=\"surface1\"><use xlink:href=\"#surface2\"/><use xlink:href=\"#surface1\"/>"
              "<text>surface12 surface</text><g id=\"surface\"/><g id=\"surface2\"/></g>");
}
