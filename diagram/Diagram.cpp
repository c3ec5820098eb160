/*
 * Sets up and resets a CDiagram: the constructor stores the window, restores the default settings,
 * makes three fonts, the grid pen and the colour palette. SetDefaults empties the styles, rows,
 * palette and names, so the palette needs InitPalette again afterwards. SetTextEncoding and
 * CutNames rebuild the style names from the stored header names.
 */
#include "diagram/Diagram.h"

#include <algorithm>
#include <cstring>
#include <string_view>

CDiagram::CDiagram(CWnd* pWnd) {
    m_pWnd = pWnd;
    // SetDefaults empties the palette, so it must run before InitPalette, which only appends.
    SetDefaults();
    CreateFonts();
    m_penGrid.CreatePen(PS_SOLID, 1, RGB(200, 200, 250));
    InitPalette();
}

CDiagram::~CDiagram() {}

void CDiagram::SetDefaults() {
    m_aStyles.RemoveAll();
    m_aRows.RemoveAll();
    m_aPalette.RemoveAll();

    m_dMinX = 0.0;
    m_dMinY = -10.0;
    m_dStepX = 10.0;
    m_dStepY = 5.0;
    m_bFitToWindow = true;
    m_bAutoScaleY = true;
    m_bShowFrame = true;
    m_bGridX = true;
    m_bGridY = true;
    m_bShowLegend = true;
    m_bShowMarks = false;
    m_nLineWidth = 1;
    m_pDC = nullptr;
    m_nColumns = 0;
    m_nBorder = 10;
    m_nMargin = 40;
    m_nStepPixX = 50;
    m_nStepPixY = 50;
    m_nTicks = 5;
    m_crTitle = RGB(0, 0, 0);
    m_crText = RGB(0, 0, 0);

    m_strTitle = "The diagram";
    m_rcFrame = RECT{20, 20, 820, 520};
    m_bAutoEncoding = true;
    m_detectedEncoding = TextEncoding::kUtf8;
    m_textEncoding = TextEncoding::kUtf8;
    m_aNames.RemoveAll();
}

void CDiagram::SetTextEncoding(bool bAutomatic, TextEncoding encoding) {
    m_bAutoEncoding = bAutomatic;
    // In automatic mode the encoding argument is ignored and the one Load detected is used.
    m_textEncoding = bAutomatic ? m_detectedEncoding : encoding;
    CutNames();
}

void CDiagram::CutNames() {
    // Only indices that have both a name and a style are written; any extra names or styles are
    // left untouched.
    const INT_PTR n = std::min(m_aNames.GetSize(), m_aStyles.GetSize());
    for (INT_PTR j = 0; j < n; ++j) {
        const std::string_view name = m_aNames[j].view();
        const std::size_t length = FirstCharsLength(name, kMaxNameChars, m_textEncoding);
        SeriesStyle& style = m_aStyles[j];
        std::memcpy(style.szName, name.data(), length);
        style.szName[length] = '\0';
    }
}

void CDiagram::CreateFonts() {
    LOGFONT lf{};
    // One LOGFONT serves all three fonts: the face is set once, and only the height and weight
    // change between them.
    std::strcpy(lf.lfFaceName, "Arial Cyr");

    lf.lfHeight = 18;
    lf.lfWeight = FW_BOLD;
    m_fontTitle.CreateFontIndirect(&lf);

    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    m_fontCaption.CreateFontIndirect(&lf);

    lf.lfHeight = 14;
    lf.lfWeight = FW_NORMAL;
    m_fontSmall.CreateFontIndirect(&lf);
}

void CDiagram::InitPalette() {
    m_aPalette.Add(RGB(0, 0, 0));
    m_aPalette.Add(RGB(0, 0, 255));
    m_aPalette.Add(RGB(255, 0, 0));
    m_aPalette.Add(RGB(150, 0, 150));
    m_aPalette.Add(RGB(0, 150, 0));
    m_aPalette.Add(RGB(150, 150, 0));
    m_aPalette.Add(RGB(0, 150, 150));
    // The eight entries start and end with black.
    m_aPalette.Add(RGB(0, 0, 0));
}
