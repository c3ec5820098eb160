// CDC: the drawing surface the diagram draws on. One small interface with several real
// implementations: RasterDC (pixels), TraceDC (a text record of the calls) and ForwardingDC (passes
// every call on, so a test can override one).
//
// Coordinates are integer device units, y growing downward. A surface holds the current pen,
// font, text colour, text alignment, text encoding and line position; each stays until changed. A
// fresh surface has a black one-pixel pen, a white brush, black text, top-left alignment, UTF-8
// text and an opaque white text background.
#pragma once

#include <climits>

#include "drawing/Gdi.h"
#include "platform/String.h"
#include "platform/TextEncoding.h"
#include "platform/Types.h"

// What GetClipBox found.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

// The metrics of a surface's current font that the drawing relies on, in device units.
struct TEXTMETRIC {
    LONG tmHeight = 0;        // the character cell: a text's box is this high
    LONG tmAscent = 0;        // from the top of the box to the baseline
    LONG tmMaxCharWidth = 0;  // the widest advance of any character of the font
    LONG tmOverhang = 0;      // how far a glyph's ink may reach outside a text's box
};
using LPTEXTMETRIC = TEXTMETRIC*;

class CDC {
  public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Makes the object current and returns the previous one (never null: the surface's own stock
    // objects are current at first). The surface copies the object's description; the object must
    // still outlive its selection, since it may be handed back by a later selection.
    virtual CPen* SelectObject(CPen* pPen) = 0;
    virtual CFont* SelectObject(CFont* pFont) = 0;
    // The current pen (OBJ_PEN) or font (OBJ_FONT); null for any other type.
    virtual CGdiObject* GetCurrentObject(UINT nObjectType) const = 0;

    // Return the previous value.
    virtual UINT SetTextAlign(UINT nFlags) = 0;
    virtual COLORREF SetTextColor(COLORREF crColor) = 0;
    // The encoding of the bytes of the texts drawn and measured from now on (a drawing pass sets
    // its diagram's); returns the previous one.
    virtual TextEncoding SetTextEncoding(TextEncoding encoding) = 0;

    // Moves the line position; returns the previous one.
    virtual POINT MoveTo(int x, int y) = 0;
    // A line in the current pen from the line position to (x, y), which itself is not painted;
    // (x, y) becomes the line position.
    virtual BOOL LineTo(int x, int y) = 0;
    // Outline in the current pen inside the rectangle (right and bottom excluded), interior
    // filled with the current brush.
    virtual BOOL Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Pixels x .. x + cx - 1 by y .. y + cy - 1 in one colour; no pen, no brush.
    virtual void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) = 0;
    // Text in the current font, colour and alignment; its box is filled with the text background.
    virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) = 0;
    BOOL TextOut(int x, int y, const CString& str) {
        return TextOut(x, y, str.GetString(), str.GetLength());
    }
    // Width and height of the text in the current font.
    virtual BOOL GetTextExtentPoint32(LPCSTR lpszString, int nCount, LPSIZE lpSize) = 0;
    CSize GetTextExtent(const CString& str) {
        CSize size;
        GetTextExtentPoint32(str.GetString(), str.GetLength(), &size);
        return size;
    }

    // The smallest rectangle around every pixel a drawing call can still change (right and
    // bottom excluded). A surface that cannot tell, or that must see every call (a trace),
    // answers everywhere: the whole coordinate range. Returns SIMPLEREGION, or NULLREGION when
    // nothing can change.
    virtual int GetClipBox(LPRECT lpRect) const {
        *lpRect = Everywhere();
        return SIMPLEREGION;
    }
    // Metrics of the current font; FALSE when the surface cannot tell.
    virtual BOOL GetTextMetrics(LPTEXTMETRIC) const { return FALSE; }

    static constexpr RECT Everywhere() { return RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}; }
};

// Passes every call on to another surface. Derive from it to change one call in a test.
class ForwardingDC : public CDC {
  public:
    explicit ForwardingDC(CDC& target) : m_target(target) {}

    CPen* SelectObject(CPen* pPen) override { return m_target.SelectObject(pPen); }
    CFont* SelectObject(CFont* pFont) override { return m_target.SelectObject(pFont); }
    CGdiObject* GetCurrentObject(UINT nObjectType) const override {
        return m_target.GetCurrentObject(nObjectType);
    }
    UINT SetTextAlign(UINT nFlags) override { return m_target.SetTextAlign(nFlags); }
    COLORREF SetTextColor(COLORREF crColor) override { return m_target.SetTextColor(crColor); }
    TextEncoding SetTextEncoding(TextEncoding encoding) override {
        return m_target.SetTextEncoding(encoding);
    }
    POINT MoveTo(int x, int y) override { return m_target.MoveTo(x, y); }
    BOOL LineTo(int x, int y) override { return m_target.LineTo(x, y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) override {
        return m_target.Rectangle(x1, y1, x2, y2);
    }
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) override {
        m_target.FillSolidRect(x, y, cx, cy, clr);
    }
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) override {
        return m_target.TextOut(x, y, lpszString, nCount);
    }
    BOOL GetTextExtentPoint32(LPCSTR lpszString, int nCount, LPSIZE lpSize) override {
        return m_target.GetTextExtentPoint32(lpszString, nCount, lpSize);
    }
    int GetClipBox(LPRECT lpRect) const override { return m_target.GetClipBox(lpRect); }
    BOOL GetTextMetrics(LPTEXTMETRIC lptm) const override { return m_target.GetTextMetrics(lptm); }
    using CDC::TextOut;

  protected:
    CDC& m_target;
};
