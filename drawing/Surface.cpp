/*
 * Keeps the drawing state the surfaces share. Selecting a pen or font copies what drawing reads
 * (width, colour, LOGFONT) into plain fields, and the setters return the old value. Text is
 * measured and placed through the FontEngine singleton, in the current font and encoding. A fresh
 * surface has the stock black one-pixel pen and the default font selected, so the pen and font
 * pointers start non-null.
 */
#include "drawing/Surface.h"

#include <cstring>

#include "drawing/FontEngine.h"

LOGFONT SurfaceDC::DefaultFont() {
    // Zero-initialised, so every field not set here (width, italic, charset, ...) is zero.
    LOGFONT lf{};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

SurfaceDC::SurfaceDC() : m_pen(&m_stockPen), m_fontObject(&m_stockFont) {
    m_stockPen.CreatePen(PS_SOLID, 1, 0);
    const LOGFONT lf = DefaultFont();
    m_stockFont.CreateFontIndirect(&lf);
    m_font = lf;
}

CPen* SurfaceDC::SelectObject(CPen* pPen) {
    // A null pen, or one holding no object, leaves the current selection as it is.
    if (!pPen || !pPen->HasObject())
        return nullptr;  // nothing selected, nothing to give back
    CPen* previous = m_pen;
    m_pen = pPen;
    // Width and colour are read once here, and drawing calls use these copies.
    m_penWidth = pPen->GetWidth();
    m_penColor = pPen->GetColor();
    return previous;
}

CFont* SurfaceDC::SelectObject(CFont* pFont) {
    if (!pFont || !pFont->HasObject())
        return nullptr;
    CFont* previous = m_fontObject;
    m_fontObject = pFont;
    m_font = pFont->GetLogFont();
    return previous;
}

CGdiObject* SurfaceDC::GetCurrentObject(UINT nObjectType) const {
    if (nObjectType == OBJ_PEN)
        return m_pen;
    if (nObjectType == OBJ_FONT)
        return m_fontObject;
    // Only pens and fonts are tracked as objects, so every other type answers null.
    return nullptr;
}

UINT SurfaceDC::SetTextAlign(UINT nFlags) {
    UINT previous = m_textAlign;
    m_textAlign = nFlags;
    return previous;
}

COLORREF SurfaceDC::SetTextColor(COLORREF crColor) {
    COLORREF previous = m_textColor;
    // The top byte is dropped, so the stored colour, and the one later returned as previous, holds
    // only the RGB part.
    m_textColor = crColor & 0x00FFFFFF;
    return previous;
}

TextEncoding SurfaceDC::SetTextEncoding(TextEncoding encoding) {
    const TextEncoding previous = m_encoding;
    m_encoding = encoding;
    return previous;
}

POINT SurfaceDC::MoveTo(int x, int y) {
    const POINT previous = Position();
    SetPosition(x, y);
    return previous;
}

BOOL SurfaceDC::EngineTextMetrics(LPTEXTMETRIC lptm) const {
    FontFace& face = FontEngine::Instance().FaceFor(Font());
    lptm->tmHeight = face.CellHeight();
    lptm->tmAscent = face.Ascent();
    lptm->tmMaxCharWidth = face.MaxAdvance();
    lptm->tmOverhang = face.InkMargin();
    return TRUE;
}

SurfaceDC::TextPlacement SurfaceDC::PlaceText(std::string_view text, int x, int y) const {
    FontFace& face = FontEngine::Instance().FaceFor(Font());
    const long long width = face.Measure(text, m_encoding);
    return TextPlacement{
        face, TextCentered() ? x - width / 2 : x, y, width, face.CellHeight(), face.InkMargin()};
}

BOOL SurfaceDC::GetTextExtentPoint32(LPCSTR lpszString, int nCount, LPSIZE lpSize) {
    // Refuses a negative count, a null string with a positive count, and a null size. A null
    // string with count 0 is measured as empty text.
    if (nCount < 0 || (!lpszString && nCount > 0) || !lpSize)
        return FALSE;
    const std::string_view text(lpszString ? lpszString : "", static_cast<std::size_t>(nCount));
    *lpSize = FontEngine::Instance().Measure(Font(), text, m_encoding);
    return TRUE;
}
