// Printing: the print job's description (CPrintInfo) and the printer's device context, a surface
// that draws with QPainter on the printer. Text is measured with the same font engine as on
// screen, so a page is laid out as the window is.
#pragma once

#include <QRawFont>
#include <QSize>
#include <map>
#include <string>
#include <utility>

#include "drawing/Surface.h"

class FontFace;
class QPainter;
class QPrinter;

// A print job: the printer that the Print dialog set up.
class CPrintInfo {
  public:
    QPrinter* m_pPrinter = nullptr;
};

// A surface on a printer page. The picture of a window of the given size, in units of one window
// pixel, is mapped onto the largest area of the page with its proportions (PageArea) and clipped
// to it; lines, rectangles and fills follow the raster surface's rules as shapes (a thin line
// leaves its end point out, an outline lies inside its rectangle), and text is drawn from the
// very face file, size and glyph positions that the font engine gives the screen. Without a
// picture size one unit is one printer dot.
class CPrinterDC : public SurfaceDC {
  public:
    explicit CPrinterDC(QPainter& painter, QSize picture = QSize());
    ~CPrinterDC() override;

    BOOL LineTo(int x, int y) override;
    BOOL Rectangle(int x1, int y1, int x2, int y2) override;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) override;
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override;
    // The page, in the painter's logical units.
    int GetClipBox(LPRECT lpRect) const override;
    BOOL GetTextMetrics(LPTEXTMETRIC lptm) const override;
    using CDC::TextOut;

  private:
    void WideLine(int x0, int y0, int x1, int y1, int width, COLORREF color);
    const QRawFont& RawFont(const FontFace& face);
    static QRawFont LoadRawFont(const FontFace& face);

    QPainter& m_painter;
    std::map<std::pair<std::string, double>, QRawFont> m_rawFonts;
};
