/*
 * Drawing calls of a view's device context go to a RasterDC laid over the view's backing image;
 * the drawing calls mark the view for one repaint per paint, and the surface is rebuilt whenever
 * the image moves or changes size.
 */
#include "app/framework/WindowDC.h"

#include "app/framework/View.h"

CWindowDC::CWindowDC(CView* pView) : m_pView(pView) {}
CWindowDC::~CWindowDC() = default;

RasterDC& CWindowDC::Surface() const {
    QImage& image = m_pView->EnsureBackingImage();
    // Rebuilt when the image's pixels have moved or its size changed. The stride is in 32-bit
    // pixels, so 400 bytes per line gives 100.
    if (!m_surface || m_bits != image.constBits() || m_surface->Width() != image.width() ||
        m_surface->Height() != image.height()) {
        m_surface = std::make_unique<RasterDC>(reinterpret_cast<std::uint32_t*>(image.bits()),
                                               image.width(), image.height(),
                                               static_cast<int>(image.bytesPerLine() / 4));
        m_bits = image.constBits();
    }
    return *m_surface;
}

void CWindowDC::Touched() {
    // One repaint per drawing pass, not one per call: until the view paints, the repaint already
    // scheduled shows every later change as well.
    const unsigned paints = m_pView->PaintCount();
    // Empty at first, so the first drawing call schedules. Example: at paint count 3 the first
    // call schedules and records 3; later calls do nothing until the view paints and the count
    // becomes 4.
    if (m_scheduledAt != paints) {
        m_pView->update();
        m_scheduledAt = paints;
    }
}

CGdiObject* CWindowDC::GetCurrentObject(UINT nObjectType) const {
    return Surface().GetCurrentObject(nObjectType);
}

BOOL CWindowDC::LineTo(int x, int y) {
    // Only calls that put pixels on the image schedule a repaint; MoveTo and object selection do
    // not.
    Touched();
    return Surface().LineTo(x, y);
}

BOOL CWindowDC::Rectangle(int x1, int y1, int x2, int y2) {
    Touched();
    return Surface().Rectangle(x1, y1, x2, y2);
}

void CWindowDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    Touched();
    Surface().FillSolidRect(x, y, cx, cy, clr);
}

BOOL CWindowDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    Touched();
    return Surface().TextOut(x, y, lpszString, nCount);
}
