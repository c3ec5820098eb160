// VectorDC: a surface that writes the drawing pass as an SVG or PDF document (through cairo), laid
// out exactly as on the raster surface. One device unit is one pixel at 96 dpi: the SVG is
// measured in px, the PDF page in points (0.75 pt a pixel).
//
// Every shape covers the pixel area the raster surface paints: a one-pixel line is the band one
// pixel wide (across its major axis) through the centres of the pixels the raster walk paints,
// from its first pixel's outer edge to its last one's, so the end point is left out and a
// horizontal or vertical line is exactly its row or column of pixels; a wider pen is a stroke of
// its width with round caps and joins through the raster surface's sample points; rectangles and
// fills cover their pixel ranges. Text is measured and laid out by FontEngine (the raster
// surface's metrics, glyph by glyph at its whole-pixel advances), its box filled white, and its
// glyphs drawn from the face file FontEngine opened, at the same em size, as real text: the PDF
// embeds the font with the characters behind each glyph; the SVG holds the glyph outlines and, on
// top, the same texts as transparent <text> elements, so that it can be searched and selected.
//
// What the raster surface would not paint is not written: lines, fills and texts wholly off the
// page are left out, and the rest is cut at a margin just outside the page.
#pragma once

#include <memory>
#include <string>

#include "drawing/DocumentInfo.h"
#include "drawing/Surface.h"

enum class VectorFormat { kSvg, kPdf };

class VectorDC : public SurfaceDC {
  public:
    // A white page of width x height pixels; `info` goes into the document's metadata.
    VectorDC(VectorFormat format, int width, int height, const DocumentInfo& info);
    ~VectorDC() override;

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }

    BOOL LineTo(int x, int y) override;
    BOOL Rectangle(int x1, int y1, int x2, int y2) override;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) override;
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override;
    // The page, as on the raster surface: what lies beyond it is never written.
    int GetClipBox(LPRECT lpRect) const override;
    BOOL GetTextMetrics(LPTEXTMETRIC lptm) const override { return EngineTextMetrics(lptm); }
    using CDC::TextOut;

    // Ends the document and hands over its bytes; the surface draws nothing afterwards. Returns
    // false (and why in `error`) when cairo could not write it.
    bool Finish(std::string& document, std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width;
    int m_height;
};
