// CQuorvelView: the window of one diagram. It owns the diagram and the device context it takes
// from its window at creation.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QuorvelDoc.h"
#include "app/framework/View.h"
#include "diagram/RowRange.h"

class CDiagram;

class CQuorvelView : public CView {
  public:
    static constexpr const char* kClassName = "CQuorvelView";

    CQuorvelView();
    ~CQuorvelView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnParameters();
    // View > Text Encoding: draws the diagram again in the chosen encoding, or in the one found
    // in the file (Automatic).
    void OnTextEncoding(UINT nID);
    void OnUpdateTextEncoding(CCmdUI* pCmdUI);

    // The rows the window shows. Without a range it shows the picture it opened with (the rows
    // from the first, one grid step apart); with one, rows first .. last across the plot area.
    // Every picture of the window (screen, print, after a dialog or a resize) draws these rows.
    const std::optional<RowRange>& Range() const noexcept { return m_range; }
    // Shows the range (clamped to the rows) or the opening picture, and draws again; the range
    // shown before is kept for Back unless `remember` is false.
    void SetRange(const std::optional<RowRange>& range, bool remember = true);
    // The rows the picture shows now: the range, or the rows of the opening picture that reach
    // the plot area; nothing without rows.
    std::optional<RowRange> VisibleRows() const;
    // The status bar's text for the pointer at (x, y): the row (or the rows of an aggregated
    // column) under it with its label and values; empty outside the plot area.
    QString ReadoutAt(int x, int y) const;

    // Puts the window's picture on the clipboard (the view's context menu: Copy Picture).
    void CopyPicture();
    // Save Picture As: asks for a file, then writes the picture to it.
    void OnSavePictureAs();
    // Writes the window's picture (its size, its rows) as PNG, or as SVG or PDF by the file's
    // suffix; returns why it could not, or nothing.
    std::string SavePicture(const QString& path);

    void OnWholeFile();
    void OnZoomIn();
    void OnZoomOut();
    void OnBack();
    void OnOriginalView();
    void OnUpdateHasRows(CCmdUI* pCmdUI);
    void OnUpdateBack(CCmdUI* pCmdUI);

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    CQuorvelDoc* GetDocument() const { return static_cast<CQuorvelDoc*>(m_pDocument); }

    std::unique_ptr<CDiagram> m_pDiagram;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    std::int64_t RowCount() const;
    // Draws the picture again at once into the kept image (after a dialog changed the settings).
    void RedrawNow();
    // The visible rows scaled by num/den around the row `anchor`, which keeps its place.
    void Zoom(std::int64_t anchor, std::int64_t num, std::int64_t den);
    // The visible rows moved by `rows` (later rows for positive), keeping their count.
    void Pan(std::int64_t rows);
    // Draws the new rows at the next paint, and brings the commands' state up to date.
    void RangeChanged();
    void ShowReadout(int x, int y);
    bool RunAccelerator(QKeyEvent* event);
    void UpdateCommands();

    CDC* m_pWindowDC = nullptr;
    std::optional<RowRange> m_range;
    std::vector<std::optional<RowRange>> m_history;
    // A drag with the left button: where it started and the rows shown then.
    bool m_bDragging = false;
    int m_nDragX = 0;
    RowRange m_dragRows;
    bool m_bDragMoved = false;
    // Whether the message pane shows the readout (and needs the idle text back on leaving).
    bool m_bReadout = false;
};
