#include "drawing/VectorDC.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "drawing/FontEngine.h"
#include "drawing/SvgPostProcess.h"

namespace {

constexpr COLORREF kTextBackground = RGB(255, 255, 255);  // the opaque text background
constexpr double kPointsPerPixel = 72.0 / 96.0;

// How far outside the page a shape may be cut: past the reach of anti-aliasing, and small enough
// that every coordinate handed to cairo stays well inside its fixed-point range.
constexpr double kCutMargin = 4;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Cuts the segment p + t d, t0 <= t <= t1, to the box; false when nothing of it is inside.
bool CutToBox(double px, double py, double dx, double dy, double& t0, double& t1, double xMin,
              double yMin, double xMax, double yMax) {
    auto edge = [&](double p, double q) {  // keeps the t with p * t <= q
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return edge(-dx, px - xMin) && edge(dx, xMax - px) && edge(-dy, py - yMin) &&
           edge(dy, yMax - py) && t0 <= t1;
}

// Font faces for cairo, one per face file, face index and synthetic emboldening, kept for the
// process: a renderer drawing many files opens each face once.
cairo_font_face_t* CairoFace(const FontFace& face) {
    static std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*> faces;
    const auto key = std::make_tuple(face.File(), face.FaceIndex(), face.Emboldened());
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(face.File().c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, face.FaceIndex());
    FcPatternAddBool(pattern, FC_EMBOLDEN, face.Emboldened() ? FcTrue : FcFalse);
    cairo_font_face_t* created = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(created) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(created);
        return nullptr;
    }
    faces.emplace(key, created);
    return created;
}

// cairo refuses text with Unicode's noncharacters (U+FDD0 .. U+FDEF and U+xxFFFE, U+xxFFFF) as
// invalid, which would fail the whole document: they are handed over as U+FFFD.
char32_t Acceptable(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ? 0xFFFD : c;
}

// The bytes as cairo takes text: decoded as drawn, noncharacters replaced.
std::string CairoText(std::string_view bytes, TextEncoding encoding = TextEncoding::kUtf8) {
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size();)
        AppendUtf8(out, Acceptable(FontFace::Decode(bytes, pos, encoding)));
    return out;
}

// Valid UTF-8 as XML character data or an attribute value: markup characters escaped, and the
// characters XML cannot hold at all (control characters, U+FFFE, U+FFFF) as U+FFFD.
std::string XmlEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto b = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (b < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += "\xEF\xBF\xBD";
        } else if (b == 0xEF && utf8.substr(i, 2) == "\xEF\xBF" && i + 2 < utf8.size() &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += "\xEF\xBF\xBD";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Number(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

struct VectorDC::Impl {
    enum class Batch { kNone, kThin, kWide };

    // A text as the SVG's transparent, searchable copy holds it.
    struct SearchText {
        double left, baseline, width, em;
        std::string family;
        bool bold, italic;
        std::string utf8;
    };

    VectorFormat format;
    int width, height;
    DocumentInfo info;
    std::string out;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    bool finished = false;

    // Consecutive lines of one pen are collected into one path and painted at once.
    Batch batch = Batch::kNone;
    COLORREF batchColor = 0;
    int batchWidth = 0;
    bool haveEnd = false;  // a wide line ended at (endX, endY) and the next may continue it
    double endX = 0, endY = 0;

    std::vector<SearchText> searchTexts;

    void Flush() {
        if (batch == Batch::kNone)
            return;
        SetColor(cr, batchColor);
        if (batch == Batch::kThin) {
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, batchWidth);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
        batch = Batch::kNone;
        haveEnd = false;
    }

    void Begin(Batch kind, COLORREF color, int penWidth) {
        if (batch != kind || batchColor != color ||
            (kind == Batch::kWide && batchWidth != penWidth)) {
            Flush();
            batch = kind;
            batchColor = color;
            batchWidth = penWidth;
        }
    }

    // Fills pixels left .. right - 1 by top .. bottom - 1, cut to the page's margin.
    void AddBox(long long left, long long top, long long right, long long bottom) {
        const double l = std::max<double>(static_cast<double>(left), -kCutMargin);
        const double t = std::max<double>(static_cast<double>(top), -kCutMargin);
        const double r = std::min<double>(static_cast<double>(right), width + kCutMargin);
        const double b = std::min<double>(static_cast<double>(bottom), height + kCutMargin);
        if (l < r && t < b)
            cairo_rectangle(cr, l, t, r - l, b - t);
    }

    void FillBox(long long left, long long top, long long right, long long bottom, COLORREF c) {
        Flush();
        AddBox(left, top, right, bottom);
        SetColor(cr, c);
        cairo_fill(cr);
    }

    // The one-pixel line: along the major axis it spans the outer edges of the first and the
    // last pixel of the raster walk; across it, half a pixel either side of the line through the
    // pixel centres.
    void ThinLine(int x0, int y0, int x1, int y1, COLORREF color) {
        const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
        if (dx == 0 && dy == 0)
            return;
        const bool xMajor = std::fabs(dx) >= std::fabs(dy);
        const double n = xMajor ? std::fabs(dx) : std::fabs(dy);
        const double cx = x0 + 0.5, cy = y0 + 0.5;
        double t0 = -0.5 / n, t1 = (n - 0.5) / n;
        const double m = kCutMargin - 1;
        if (!CutToBox(cx, cy, dx, dy, t0, t1, -m, -m, width + m, height + m))
            return;
        Begin(Batch::kThin, color, 1);
        const double ax = cx + t0 * dx, ay = cy + t0 * dy;
        const double bx = cx + t1 * dx, by = cy + t1 * dy;
        double hx = xMajor ? 0 : 0.5, hy = xMajor ? 0.5 : 0;
        // Every band turns the same way, so where bands overlap they add up instead of
        // cancelling under the nonzero fill rule.
        if ((bx - ax) * hy - (by - ay) * hx < 0) {
            hx = -hx;
            hy = -hy;
        }
        cairo_move_to(cr, ax - hx, ay - hy);
        cairo_line_to(cr, bx - hx, by - hy);
        cairo_line_to(cr, bx + hx, by + hy);
        cairo_line_to(cr, ax + hx, ay + hy);
        cairo_close_path(cr);
    }

    // A wide pen: the raster surface paints the pixels whose sample point (the pixel's corner for
    // odd widths, its centre for even ones) lies within width / 2 of the segment, which is the
    // pixel area of a round-capped stroke through the points shifted by the same offset.
    void WideLine(int x0, int y0, int x1, int y1, int penWidth, COLORREF color) {
        const double o = penWidth % 2 == 0 ? 0.0 : 0.5;
        const double ax = x0 + o, ay = y0 + o;
        const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
        double t0 = 0, t1 = 1;
        const double m = penWidth / 2.0 + kCutMargin;
        if (!CutToBox(ax, ay, dx, dy, t0, t1, -m, -m, width + m, height + m))
            return;
        Begin(Batch::kWide, color, penWidth);
        const double sx = ax + t0 * dx, sy = ay + t0 * dy;
        const double ex = ax + t1 * dx, ey = ay + t1 * dy;
        if (!(haveEnd && t0 == 0 && endX == sx && endY == sy))
            cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, ex, ey);
        haveEnd = t1 == 1;
        endX = ex;
        endY = ey;
    }

    std::string SvgHead() const {
        const std::string title = XmlEscaped(DisplayUtf8(info.title, info.encoding));
        std::string head = "\n<title>" + title + "</title>\n";
        head += "<desc>" + XmlEscaped(DisplayUtf8(Description())) + "</desc>\n";
        head +=
            "<metadata>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n<rdf:Description rdf:about=\"\">\n";
        auto element = [&](const char* name, const std::string& value) {
            head += std::string("<dc:") + name + ">" + value + "</dc:" + name + ">\n";
        };
        auto text = [](const std::string& bytes) { return XmlEscaped(DisplayUtf8(bytes)); };
        element("title", title);
        element("creator", text(info.software));
        element("source", text(info.source));
        element("description", text(info.options));
        head += "</rdf:Description>\n</rdf:RDF>\n</metadata>";
        return head;
    }

    std::string Description() const {
        std::string d = "Drawn by " + info.software + " from " + info.source;
        if (!info.options.empty())
            d += " with " + info.options;
        return d;
    }

    std::string SvgSearchTexts() const {
        if (searchTexts.empty())
            return {};
        std::string s = "<g fill-opacity=\"0\" xml:space=\"preserve\">\n";
        for (const SearchText& t : searchTexts) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) of "literal" + string.
            s.append("<text x=\"").append(Number(t.left)).append("\" y=\"");
            s.append(Number(t.baseline)).append("\" font-family=\"").append(XmlEscaped(t.family));
            s.append("\" font-size=\"").append(Number(t.em)).append("\"");
            if (t.bold)
                s += " font-weight=\"bold\"";
            if (t.italic)
                s += " font-style=\"italic\"";
            if (t.width > 0) {
                s.append(" textLength=\"").append(Number(t.width));
                s.append("\" lengthAdjust=\"spacingAndGlyphs\"");
            }
            s.append(">").append(XmlEscaped(t.utf8)).append("</text>\n");
        }
        s += "</g>\n";
        return s;
    }
};

VectorDC::VectorDC(VectorFormat format, int width, int height, const DocumentInfo& info)
    : m_impl(std::make_unique<Impl>()), m_width(std::max(width, 1)), m_height(std::max(height, 1)) {
    Impl& d = *m_impl;
    d.format = format;
    d.width = m_width;
    d.height = m_height;
    d.info = info;
    if (format == VectorFormat::kSvg) {
        d.surface = cairo_svg_surface_create_for_stream(Append, &d.out, m_width, m_height);
        cairo_svg_surface_set_document_unit(d.surface, CAIRO_SVG_UNIT_PX);
    } else {
        d.surface = cairo_pdf_surface_create_for_stream(Append, &d.out, m_width * kPointsPerPixel,
                                                        m_height * kPointsPerPixel);
        auto set = [&](cairo_pdf_metadata_t key, const std::string& value) {
            if (!value.empty())
                cairo_pdf_surface_set_metadata(d.surface, key, CairoText(value).c_str());
        };
        if (!info.title.empty()) {
            cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE,
                                           CairoText(info.title, info.encoding).c_str());
        }
        set(CAIRO_PDF_METADATA_CREATOR, info.software);
        set(CAIRO_PDF_METADATA_SUBJECT, info.source);
        set(CAIRO_PDF_METADATA_KEYWORDS, info.options);
        // No creation date: the same drawing always gives the same bytes.
        cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    }
    d.cr = cairo_create(d.surface);
    if (format == VectorFormat::kPdf)
        cairo_scale(d.cr, kPointsPerPixel, kPointsPerPixel);
    // The raster surface starts white; so does the page, also where an SVG is shown on colour.
    d.FillBox(0, 0, m_width, m_height, RGB(255, 255, 255));
}

VectorDC::~VectorDC() {
    if (m_impl->cr)
        cairo_destroy(m_impl->cr);
    if (m_impl->surface)
        cairo_surface_destroy(m_impl->surface);
}

BOOL VectorDC::LineTo(int x, int y) {
    const POINT from = Position();
    SetPosition(x, y);
    if (m_impl->finished)
        return TRUE;
    // As on the raster surface: a line whose box, widened by half a wide pen, misses the page
    // paints nothing and costs no more than this test.
    const int width = PenWidth();
    const long long reach = width <= 1 ? 0 : width / 2 + 1;
    if (std::min(from.x, x) - reach >= m_width || std::max(from.x, x) + reach < 0 ||
        std::min(from.y, y) - reach >= m_height || std::max(from.y, y) + reach < 0) {
        return TRUE;
    }
    if (width <= 1) {
        m_impl->ThinLine(from.x, from.y, x, y, PenColor());
    } else {
        m_impl->WideLine(from.x, from.y, x, y, width, PenColor());
    }
    return TRUE;
}

BOOL VectorDC::Rectangle(int x1, int y1, int x2, int y2) {
    const long long left = std::min(x1, x2), right = std::max(x1, x2);
    const long long top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom || m_impl->finished)
        return TRUE;
    const int width = PenWidth();
    const long long reach = width <= 1 ? 0 : width / 2 + 1;
    if (left - reach >= m_width || right + reach <= 0 || top - reach >= m_height ||
        bottom + reach <= 0) {
        return TRUE;
    }
    Impl& d = *m_impl;
    d.FillBox(left, top, right, bottom, BrushColor());
    cairo_t* cr = d.cr;
    if (width <= 1) {
        d.AddBox(left, top, right, top + 1);
        d.AddBox(left, bottom - 1, right, bottom);
        d.AddBox(left, top, left + 1, bottom);
        d.AddBox(right - 1, top, right, bottom);
        SetColor(cr, PenColor());
        cairo_fill(cr);
        return TRUE;
    }
    // The outline through the edge pixels, as four round-ended lines; corners far off the page
    // are moved to just beyond the cut margin, which changes nothing on it.
    const double o = width % 2 == 0 ? 0.0 : 0.5;
    const double m = width / 2.0 + kCutMargin;
    auto cx = [&](long long v) { return std::clamp<double>(v + o, -m, m_width + m); };
    auto cy = [&](long long v) { return std::clamp<double>(v + o, -m, m_height + m); };
    cairo_move_to(cr, cx(left), cy(top));
    cairo_line_to(cr, cx(right - 1), cy(top));
    cairo_line_to(cr, cx(right - 1), cy(bottom - 1));
    cairo_line_to(cr, cx(left), cy(bottom - 1));
    cairo_close_path(cr);
    SetColor(cr, PenColor());
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return TRUE;
}

void VectorDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    const long long right = static_cast<long long>(x) + cx;
    const long long bottom = static_cast<long long>(y) + cy;
    if (m_impl->finished || cx <= 0 || cy <= 0 || x >= m_width || y >= m_height || right <= 0 ||
        bottom <= 0) {
        return;
    }
    m_impl->FillBox(x, y, right, bottom, clr);
}

BOOL VectorDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    if (nCount < 0 || (!lpszString && nCount > 0))
        return FALSE;
    if (nCount == 0 || m_impl->finished)
        return TRUE;
    const std::string_view text(lpszString, static_cast<std::size_t>(nCount));
    const TextPlacement box = PlaceText(text, x, y);
    if (box.Misses(m_width, m_height))
        return TRUE;
    FontFace& face = box.face;
    const long long width = box.width;
    const long long left = box.left;
    const long long margin = box.margin;
    Impl& d = *m_impl;
    d.FillBox(left, y, left + width, y + box.height, kTextBackground);
    cairo_font_face_t* cairoFace = face.File().empty() ? nullptr : CairoFace(face);
    if (!cairoFace)
        return TRUE;  // no font at all: the raster surface draws the box alone too

    cairo_t* cr = d.cr;
    cairo_set_font_face(cr, cairoFace);
    cairo_set_font_size(cr, face.EmPixels());
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (!ft)
        return TRUE;

    // Each glyph where the raster surface puts it, with the character it stands for; glyphs
    // wholly off the page are left out.
    const double baseline = static_cast<double>(y) + face.Ascent();
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    std::string whole;
    long long penX = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = FontFace::Decode(text, pos, Encoding());
        if (IsDefaultIgnorable(c))
            continue;  // no advance and no ink
        const std::size_t before = utf8.size();
        AppendUtf8(whole, c);
        const long long gx = left + penX;
        penX += face.GetGlyph(c).advance;
        if (gx + margin <= 0 || gx - margin >= m_width)
            continue;
        AppendUtf8(utf8, Acceptable(c));
        glyphs.push_back(
            cairo_glyph_t{FT_Get_Char_Index(ft, c), static_cast<double>(gx), baseline});
        clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
    }
    cairo_ft_scaled_font_unlock_face(scaled);
    if (glyphs.empty())
        return TRUE;
    SetColor(cr, TextColor());
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
    if (d.format == VectorFormat::kSvg) {
        d.searchTexts.push_back(Impl::SearchText{
            static_cast<double>(left), baseline, static_cast<double>(width), face.EmPixels(),
            face.Family(), Font().lfWeight >= FW_BOLD, Font().lfItalic != 0, std::move(whole)});
    }
    return TRUE;
}

bool VectorDC::Finish(std::string& document, std::string& error) {
    Impl& d = *m_impl;
    if (d.finished) {
        error = "the document was finished already";
        return false;
    }
    d.Flush();
    d.finished = true;
    cairo_destroy(d.cr);
    d.cr = nullptr;
    cairo_surface_finish(d.surface);
    const cairo_status_t status = cairo_surface_status(d.surface);
    cairo_surface_destroy(d.surface);
    d.surface = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    if (d.format == VectorFormat::kPdf) {
        document = std::move(d.out);
        return true;
    }
    // cairo writes the drawing; the title, the metadata and the searchable texts are added.
    return FinishCairoSvg(d.out, d.SvgHead(), d.SvgSearchTexts(), document, error);
}

int VectorDC::GetClipBox(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, m_width, m_height};
    return m_width > 0 && m_height > 0 ? SIMPLEREGION : NULLREGION;
}
