#include "app/framework/Printing.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/framework/Placement.h"
#include "drawing/FontEngine.h"

namespace {

QColor Color(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

CPrinterDC::CPrinterDC(QPainter& painter, QSize picture) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.resetTransform();
    m_painter.setClipping(false);
    if (picture.width() > 0 && picture.height() > 0 && m_painter.device()) {
        const QRectF page(0, 0, m_painter.device()->width(), m_painter.device()->height());
        const QRectF area = PageArea(picture, page);
        QTransform map;
        map.translate(area.left(), area.top());
        map.scale(area.width() / picture.width(), area.height() / picture.height());
        m_painter.setTransform(map);
        // What the window would not show, the page does not show either.
        m_painter.setClipRect(QRect(QPoint(0, 0), picture));
    }
}

CPrinterDC::~CPrinterDC() = default;

BOOL CPrinterDC::LineTo(int x, int y) {
    const POINT from = Position();
    SetPosition(x, y);
    if (PenWidth() > 1) {
        WideLine(from.x, from.y, x, y, PenWidth(), PenColor());
        return TRUE;
    }
    // The raster line paints one pixel per step along its longer axis, from the first pixel up
    // to the last one before the end point: as a shape, a band one unit wide through the pixel
    // centres, starting at the first pixel's near edge and stopping at the end pixel's near edge.
    const double dx = static_cast<double>(x) - from.x;
    const double dy = static_cast<double>(y) - from.y;
    const double steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return TRUE;
    const QPointF back(0.5 * dx / steps, 0.5 * dy / steps);
    const QPointF start = QPointF(from.x + 0.5, from.y + 0.5) - back;
    const QPointF end = QPointF(x + 0.5, y + 0.5) - back;
    QPen pen(Color(PenColor()), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(pen);
    m_painter.drawLine(start, end);
    return TRUE;
}

void CPrinterDC::WideLine(int x0, int y0, int x1, int y1, int width, COLORREF color) {
    // Every pixel whose sample point lies within width / 2 of the segment: the sample point is
    // the pixel's corner for even widths and its centre for odd ones, so the shape is the
    // segment itself, or the segment half a unit right and down, with round ends.
    const double shift = width % 2 ? 0.5 : 0.0;
    QPen pen(Color(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    const QPointF a(x0 + shift, y0 + shift), b(x1 + shift, y1 + shift);
    if (a == b) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Color(color));
        m_painter.drawEllipse(a, width / 2.0, width / 2.0);
        m_painter.setBrush(Qt::NoBrush);
        return;
    }
    m_painter.drawLine(a, b);
}

BOOL CPrinterDC::Rectangle(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom)
        return TRUE;
    m_painter.fillRect(QRectF(left, top, right - left, bottom - top), Color(BrushColor()));
    const int width = PenWidth();
    if (width <= 1) {
        // The outline covers the rectangle's edge pixels.
        const QColor pen = Color(PenColor());
        m_painter.fillRect(QRectF(left, top, right - left, 1), pen);
        m_painter.fillRect(QRectF(left, bottom - 1, right - left, 1), pen);
        m_painter.fillRect(QRectF(left, top, 1, bottom - top), pen);
        m_painter.fillRect(QRectF(right - 1, top, 1, bottom - top), pen);
        return TRUE;
    }
    const POINT corners[] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    for (int i = 0; i < 4; ++i) {
        const POINT a = corners[i], b = corners[(i + 1) % 4];
        WideLine(a.x, a.y, b.x, b.y, width, PenColor());
    }
    return TRUE;
}

void CPrinterDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    if (cx <= 0 || cy <= 0)
        return;
    m_painter.fillRect(QRectF(x, y, cx, cy), Color(clr));
}

const QRawFont& CPrinterDC::RawFont(const FontFace& face) {
    auto key = std::make_pair(face.File(), face.EmPixels());
    auto found = m_rawFonts.find(key);
    if (found == m_rawFonts.end())
        found = m_rawFonts.emplace(std::move(key), LoadRawFont(face)).first;
    return found->second;
}

QRawFont CPrinterDC::LoadRawFont(const FontFace& face) {
    const QString file = QString::fromStdString(face.File());
    QRawFont fromFile(file, face.EmPixels(), QFont::PreferNoHinting);
    if (!fromFile.isValid())
        return fromFile;
    // A face read from its file alone is drawn as shapes; one that Qt's font database knows by
    // its file goes into a document as text (searchable, copyable). Take the database's face
    // only when it is the same file.
    static std::map<QString, QStringList> families;
    auto known = families.find(file);
    if (known == families.end()) {
        known = families
                    .emplace(file, QFontDatabase::applicationFontFamilies(
                                       QFontDatabase::addApplicationFont(file)))
                    .first;
    }
    for (const QString& family : known->second) {
        QFont font(family);
        font.setStyleName(fromFile.styleName());
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid())
            continue;
        raw.setPixelSize(face.EmPixels());
        if (raw.fontTable("head") == fromFile.fontTable("head") &&
            raw.fontTable("name") == fromFile.fontTable("name")) {
            return raw;
        }
    }
    return fromFile;
}

BOOL CPrinterDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    if (nCount < 0 || (!lpszString && nCount > 0))
        return FALSE;
    if (nCount == 0)
        return TRUE;
    const std::string_view text(lpszString, static_cast<std::size_t>(nCount));
    FontFace& face = FontEngine::Instance().FaceFor(Font());
    const int width = face.Measure(text, Encoding());
    const int left = TextCentered() ? x - width / 2 : x;
    // The text box is filled with the opaque white text background.
    m_painter.fillRect(QRectF(left, y, width, face.CellHeight()), Qt::white);
    const QRawFont& font = RawFont(face);
    if (!font.isValid())
        return TRUE;
    // Each glyph of the face's own file where the screen puts it: at the engine's advances.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const double baseline = static_cast<double>(y) + face.Ascent();
    int penX = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = FontFace::Decode(text, pos, Encoding());
        if (IsDefaultIgnorable(code))
            continue;  // no advance and no ink
        const char32_t chars[] = {code};
        const QList<quint32> index = font.glyphIndexesForString(QString::fromUcs4(chars, 1));
        glyphs.push_back(index.isEmpty() ? 0 : index.front());
        positions.push_back(QPointF(left + penX, baseline));
        penX += face.GetGlyph(code).advance;
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    m_painter.setPen(Color(TextColor()));
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    return TRUE;
}

int CPrinterDC::GetClipBox(LPRECT lpRect) const {
    const QPaintDevice* device = m_painter.device();
    if (!device) {
        return CDC::GetClipBox(lpRect);
    }
    // The page's dots mapped back to logical units, within the clip, widened by a dot for the
    // rounding of the mapping.
    QRectF page = m_painter.combinedTransform().inverted().mapRect(
        QRectF(0, 0, device->width(), device->height()));
    // The picture's own area, where the page is mapped from a window's picture.
    if (m_painter.hasClipping())
        page = page.intersected(m_painter.clipBoundingRect());
    static constexpr double kLimit = 1e9;
    const auto edge = [](double v) { return static_cast<LONG>(std::clamp(v, -kLimit, kLimit)); };
    *lpRect = RECT{edge(std::floor(page.left())) - 1, edge(std::floor(page.top())) - 1,
                   edge(std::ceil(page.right())) + 1, edge(std::ceil(page.bottom())) + 1};
    return SIMPLEREGION;
}

BOOL CPrinterDC::GetTextMetrics(LPTEXTMETRIC lptm) const {
    // Text is measured with the font engine, as on screen; the glyphs are drawn unhinted through
    // Qt, so their ink is given a whole cell of room beyond the box.
    EngineTextMetrics(lptm);
    lptm->tmOverhang += lptm->tmHeight;
    return TRUE;
}
