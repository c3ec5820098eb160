// CDiagram: one data file's contents, the settings that govern its drawing and its drawing
// resources. The view owns it; the document and the Parameters dialog read and write its members
// directly.
#pragma once

#include <optional>

#include "diagram/LoadOptions.h"
#include "diagram/RowRange.h"
#include "diagram/RowTable.h"
#include "diagram/SeriesStyle.h"
#include "drawing/DC.h"
#include "drawing/Gdi.h"
#include "platform/Array.h"
#include "platform/String.h"
#include "platform/TextEncoding.h"
#include "platform/Types.h"
#include "platform/Wnd.h"

class CDiagram {
  public:
    explicit CDiagram(CWnd* pWnd);
    ~CDiagram();
    CDiagram(const CDiagram&) = delete;
    CDiagram& operator=(const CDiagram&) = delete;

    void SetDefaults();
    // Chooses the encoding the texts are drawn in: automatic (the one Load decided from the
    // file's texts) or the one given. The column names are cut again to their character count
    // in it.
    void SetTextEncoding(bool bAutomatic, TextEncoding encoding = TextEncoding::kUtf8);
    void CreateFonts();
    void InitPalette();

    int SplitLine(CString strLine, CString strDelimiters);
    // Loads a data file. The options choose how its data lines are read, never what they give.
    bool Load(CString strPath) { return Load(strPath, LoadOptions()); }
    bool Load(CString strPath, const LoadOptions& options);

    void Draw(CDC* pDC);
    // Draws the rows of a range across the plot area (clamped to the rows, at least one); without
    // one, as Draw(pDC).
    void Draw(CDC* pDC, const std::optional<RowRange>& rows);
    void DrawCurve(int nColumn);
    void AutoScaleY();
    void DrawFrame();
    void DrawTicks();
    void DrawAxes();

    // The members, in declaration order.
    bool m_bFitToWindow = true;
    int m_nBorder = 10;
    int m_nMargin = 40;
    int m_nLegendWidth = 0;
    int m_nStepPixX = 50;
    int m_nStepPixY = 50;
    int m_nTicks = 5;
    int m_nColumns = 0;
    CWnd* m_pWnd = nullptr;
    CDC* m_pDC = nullptr;
    RECT m_rcFrame{20, 20, 820, 520};
    RECT m_rcPlot{};
    CFont m_fontTitle;
    CFont m_fontSmall;
    CFont m_fontCaption;
    COLORREF m_crTitle = 0;
    COLORREF m_crText = 0;
    CPen m_penGrid;
    CString m_strTitle;
    CStringArray m_aHeader;
    CRowTable m_aRows;
    CArray<SeriesStyle> m_aStyles;
    CArray<COLORREF> m_aPalette;
    bool m_bAutoScaleY = true;
    bool m_bShowFrame = true;
    bool m_bGridX = true;
    bool m_bGridY = true;
    bool m_bShowMarks = false;
    bool m_bShowLegend = true;
    int m_nLineWidth = 1;
    double m_dMinX = 0.0;
    double m_dMinY = -10.0;
    double m_dStepX = 10.0;
    double m_dStepY = 5.0;

    // Texts: every text drawn (title, names, labels) is in m_textEncoding, which is the encoding
    // Load decided (m_detectedEncoding) while m_bAutoEncoding is set, else the one chosen.
    // m_aNames holds the header's names as read; the styles' names are them cut to their
    // character count.
    bool m_bAutoEncoding = true;
    TextEncoding m_detectedEncoding = TextEncoding::kUtf8;
    TextEncoding m_textEncoding = TextEncoding::kUtf8;
    CStringArray m_aNames;

    // Writes the header's names into the styles, each cut to kMaxNameChars characters of the
    // texts' encoding.
    void CutNames();

    // The values of the curve cells: the table converts them once, when a row enters it.
    const CRowTable& Values() const noexcept { return m_aRows; }

    // The range the last pass drew (as asked, before clamping); nothing for the whole picture.
    const std::optional<RowRange>& DrawnRows() const noexcept { return m_drawnRows; }

  private:
    std::optional<RowRange> m_drawnRows;
};
