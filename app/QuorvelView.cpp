/*
 * Draws one diagram in its window and lets the user choose which rows it shows. m_range is empty
 * for the opening picture and is changed through SetRange, Zoom, Pan and OnBack; each change ends
 * in RangeChanged, which whitens the kept image, asks for a paint and refreshes command state.
 * Keys, the wheel and left-button drags become Pan, Zoom and SetRange calls, and m_history keeps
 * the earlier ranges for Back. The pointer position becomes a status-bar readout through
 * ReadoutAt. The picture can also be copied, or saved as PNG, SVG or PDF.
 */
#include "app/QuorvelView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "app/Dia_Parameters.h"
#include "app/Resource.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/WinApp.h"
#include "diagram/Diagram.h"
#include "diagram/Layout.h"
#include "drawing/PngWriter.h"
#include "drawing/RasterDC.h"
#include "drawing/VectorDC.h"
#include "platform/MessageBox.h"
#include "platform/TextEncoding.h"
#include "platform/Version.h"

namespace {

// The encoding entry covers the whole id range with one handler that receives the id. The
// navigation entries share OnUpdateHasRows, so they are disabled for a file without rows; Back
// also needs history.
const CommandEntry<CQuorvelView> kCommands[] = {
    {ID_PARAMETERS, &CQuorvelView::OnParameters},
    {ID_ENCODING_AUTO, ID_ENCODING_LAST, &CQuorvelView::OnTextEncoding,
     &CQuorvelView::OnUpdateTextEncoding},
    {ID_VIEW_WHOLE_FILE, &CQuorvelView::OnWholeFile, &CQuorvelView::OnUpdateHasRows},
    {ID_VIEW_ZOOM_IN, &CQuorvelView::OnZoomIn, &CQuorvelView::OnUpdateHasRows},
    {ID_VIEW_ZOOM_OUT, &CQuorvelView::OnZoomOut, &CQuorvelView::OnUpdateHasRows},
    {ID_VIEW_BACK, &CQuorvelView::OnBack, &CQuorvelView::OnUpdateBack},
    {ID_VIEW_ORIGINAL, &CQuorvelView::OnOriginalView, &CQuorvelView::OnUpdateHasRows},
};

QString Decoded(std::string_view bytes, TextEncoding encoding) {
    return QString::fromStdString(ToUtf8(bytes, encoding));
}

// This gives the shortest text that reads back as the same double: 0.1 gives "0.1", not a long
// expansion.
QString Number(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}
// Encoding ids from ID_ENCODING_FIRST index kTextEncodings by nID - ID_ENCODING_FIRST; the build
// fails if the id count and the table size differ.
static_assert(ID_ENCODING_LAST - ID_ENCODING_FIRST + 1 == std::size(kTextEncodings));

}  // namespace

CQuorvelView::CQuorvelView() {
    // Keys pan the rows, and the readout follows the pointer without a button held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

CQuorvelView::~CQuorvelView() = default;

BOOL CQuorvelView::PreCreateWindow(CREATESTRUCT& cs) {
    return CView::PreCreateWindow(cs);
}

void CQuorvelView::OnDraw(CDC* pDC) {
    // The diagram draws m_range, so an empty range draws the opening picture.
    if (GetDocument())
        m_pDiagram->Draw(pDC, m_range);
}

BOOL CQuorvelView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CQuorvelView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CQuorvelView::OnEndPrinting(CDC*, CPrintInfo*) {}

int CQuorvelView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The document gets the diagram and the window DC here. Its OnOpenDocument fails while
    // m_pDiagram is null, so a file can only be opened once this view exists.
    m_pDiagram = std::make_unique<CDiagram>(this);
    GetDocument()->m_pDiagram = m_pDiagram.get();
    m_pWindowDC = GetDC();
    GetDocument()->m_pViewDC = m_pWindowDC;
    return 0;
}

void CQuorvelView::OnDestroy() {
    // std::exchange nulls the member before the release, so a second OnDestroy releases nothing.
    if (m_pWindowDC)
        ReleaseDC(std::exchange(m_pWindowDC, nullptr));
    CView::OnDestroy();
}

void CQuorvelView::OnParameters() {
    // The dialog edits the view's diagram in place when OK is pressed.
    CDia_Parameters dlg;
    dlg.m_pDiagram = m_pDiagram.get();
    dlg.DoModal();
    // RedrawNow runs whether the dialog was accepted or cancelled.
    RedrawNow();
}

void CQuorvelView::RedrawNow() {
    // The picture is drawn again at once, into the kept image; the paint that follows only
    // shows it.
    CDC* pDC = GetDC();
    // On failure the DC is released before the exception goes on, so it is not held; the picture
    // is then left to the next paint.
    try {
        m_pDiagram->Draw(pDC, m_range);
    } catch (...) {
        // The failure is reported by the command's caller; the half-drawn picture is drawn again
        // at the next paint.
        ReleaseDC(pDC);
        InvalidatePicture();
        throw;
    }
    ReleaseDC(pDC);
}

void CQuorvelView::OnTextEncoding(UINT nID) {
    if (nID == ID_ENCODING_AUTO) {
        m_pDiagram->SetTextEncoding(true);
    } else {
        // A named encoding turns automatic detection off and picks the entry at nID -
        // ID_ENCODING_FIRST.
        m_pDiagram->SetTextEncoding(false, kTextEncodings[nID - ID_ENCODING_FIRST]);
    }
    // A text of the old encoding may reach beyond the frame, where a pass paints nothing: the
    // window starts white, as when it is first drawn.
    EnsureBackingImage().fill(Qt::white);
    // The picture is drawn at once, as in RedrawNow, onto the image just made white.
    CDC* pDC = GetDC();
    try {
        m_pDiagram->Draw(pDC, m_range);
    } catch (...) {
        ReleaseDC(pDC);  // the failure is reported by the command's caller
        throw;
    }
    ReleaseDC(pDC);
}

void CQuorvelView::OnUpdateTextEncoding(CCmdUI* pCmdUI) {
    const CDiagram& d = *m_pDiagram;
    // Automatic is checked while detection is on. A named item is checked only when detection is
    // off and it matches, so a named item is never checked together with Automatic.
    const bool chosen =
        pCmdUI->m_nID == ID_ENCODING_AUTO
            ? d.m_bAutoEncoding
            : !d.m_bAutoEncoding &&
                  kTextEncodings[pCmdUI->m_nID - ID_ENCODING_FIRST] == d.m_textEncoding;
    // Every encoding item stays enabled, even for a file without rows.
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(chosen ? 1 : 0);
}

bool CQuorvelView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CView::OnCmdMsg(nID, pCmdUI);
}

std::int64_t CQuorvelView::RowCount() const {
    // With no diagram yet the count is 0, so every navigation path treats the view as empty.
    return m_pDiagram ? static_cast<std::int64_t>(m_pDiagram->m_aRows.Rows()) : 0;
}

std::optional<RowRange> CQuorvelView::VisibleRows() const {
    const std::int64_t n = RowCount();
    if (n <= 0)
        return std::nullopt;
    // A stored range is clamped to the rows there are now.
    if (m_range)
        return ClampRows(*m_range, n);
    // The opening picture: the rows from the first as far as the plot area reaches.
    const DiagramLayout layout = ComputeLayout(*m_pDiagram);
    // RowAt of the plot's right edge gives the last row that fits. For example, if the edge falls
    // on row 250 in a 100-row file, last is clamped to 99.
    const std::int64_t last = std::clamp<std::int64_t>(layout.x.RowAt(layout.plot.right), 0, n - 1);
    return RowRange{0, last};
}

void CQuorvelView::SetRange(const std::optional<RowRange>& range, bool remember) {
    std::optional<RowRange> next;
    // An empty argument means the opening picture. A range that ClampRows cannot fit leaves the
    // view unchanged, with no history entry.
    if (range) {
        next = ClampRows(*range, RowCount());
        if (!next)
            return;
    }
    // Asking for the range already shown adds no Back step and does not redraw.
    if (next == m_range)
        return;
    // The entry may be empty (the opening picture), which OnBack then restores.
    if (remember)
        m_history.push_back(m_range);
    m_range = next;
    RangeChanged();
}

void CQuorvelView::RangeChanged() {
    // The opening picture's rows may run past the plot area, where a pass of a range paints
    // nothing: the next picture starts on white, as a new window's does.
    try {
        // Only a failed allocation is absorbed here; the invalidation below still happens.
        EnsureBackingImage().fill(Qt::white);
    } catch (const std::bad_alloc&) {
        // No image: the next paint makes one, white, or reports that it cannot.
    }
    InvalidatePicture();
    UpdateCommands();
}

void CQuorvelView::Zoom(std::int64_t anchor, std::int64_t num, std::int64_t den) {
    const std::optional<RowRange> v = VisibleRows();
    if (!v)
        return;
    const std::int64_t n = RowCount();
    // Example: rows 100..199 zoomed by 1/2 around 149 give rows = 50 and next = 49. Then left =
    // 49*49/99 = 24, so first = 125 and the range is 125..174.
    const std::int64_t span = v->last - v->first;
    // The count of rows is scaled, at least one row and at most the file.
    const std::int64_t rows = std::clamp<std::int64_t>((span + 1) * num / den, 1, n);
    const std::int64_t next = rows - 1;
    // The product below is done in 128 bits because two row offsets near the int64 limit could
    // overflow when multiplied.
    anchor = std::clamp(anchor, v->first, v->last);
    // The anchor keeps its share of the rows on its left.
    const std::int64_t left =
        span > 0 ? static_cast<std::int64_t>(static_cast<__int128>(anchor - v->first) * next / span)
                 : 0;
    const std::int64_t first = std::clamp<std::int64_t>(anchor - left, 0, n - 1 - next);
    SetRange(RowRange{first, first + next});
}

void CQuorvelView::Pan(std::int64_t rows) {
    const std::optional<RowRange> v = VisibleRows();
    if (!v)
        return;
    const std::int64_t span = v->last - v->first;
    // maxFirst is the last start at which the range still ends on the file's last row.
    const std::int64_t maxFirst = RowCount() - 1 - span;
    // The inner min keeps a huge step, such as RowCount() from the End key, from overflowing.
    // Example: n = 1000, rows 900..949, Pan(100) gives min(1000, 950), so the range becomes
    // 950..999.
    const std::int64_t first =
        rows > 0 ? std::min(v->first + std::min(rows, maxFirst), maxFirst)
                 : std::max<std::int64_t>(v->first - std::min(-rows, v->first), 0);
    // The span is kept, so panning never changes how many rows are shown.
    SetRange(RowRange{first, first + span});
}

void CQuorvelView::OnWholeFile() {
    // This goes through SetRange, so it is a Back step unless the whole file is already shown.
    SetRange(RowRange{0, RowCount() - 1});
}

void CQuorvelView::OnZoomIn() {
    // The anchor is the middle row, for example 49 for rows 0..99, so the zoom stays centred.
    if (const std::optional<RowRange> v = VisibleRows())
        Zoom(v->first + (v->last - v->first) / 2, 1, 2);
}

void CQuorvelView::OnZoomOut() {
    if (const std::optional<RowRange> v = VisibleRows())
        Zoom(v->first + (v->last - v->first) / 2, 2, 1);
}

void CQuorvelView::OnBack() {
    // Back sets m_range directly rather than through SetRange, so going back adds no history of
    // its own.
    if (m_history.empty())
        return;
    const std::optional<RowRange> previous = m_history.back();
    m_history.pop_back();
    // A stored range that no longer fits becomes the opening picture.
    m_range = previous ? ClampRows(*previous, RowCount()) : std::nullopt;
    RangeChanged();
}

void CQuorvelView::OnOriginalView() {
    // Returning to the opening picture is itself a Back step.
    SetRange(std::nullopt);
}

void CQuorvelView::OnUpdateHasRows(CCmdUI* pCmdUI) {
    // Navigation commands are enabled only when the file has rows.
    pCmdUI->Enable(RowCount() > 0);
}

void CQuorvelView::OnUpdateBack(CCmdUI* pCmdUI) {
    // Back also needs at least one stored range.
    pCmdUI->Enable(RowCount() > 0 && !m_history.empty());
}

void CQuorvelView::UpdateCommands() {
    // Keys and the mouse change the range outside the command route: Back's state follows.
    if (CMDIFrameWnd* frame = AfxGetMainWnd())
        frame->UpdateCommandUI();
}

bool CQuorvelView::RunAccelerator(QKeyEvent* event) {
    // The frame's shortcuts take these keys while its window is active; a key that reaches the
    // view all the same (its window not active) runs the same command through the route.
    CMDIFrameWnd* frame = AfxGetMainWnd();
    const AccelTable* table = AfxFindAccelerators(IDR_MAINFRAME);
    if (!frame || !table)
        return false;
    // The keypad modifier is dropped so a keypad key matches the same shortcut as the main
    // keyboard's key.
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier,
                                               static_cast<Qt::Key>(event->key())));
    for (const AccelEntry& e : table->entries) {
        // Only accelerators whose command lies in ID_VIEW_WHOLE_FILE..ID_VIEW_ORIGINAL run here;
        // other shortcuts are left alone.
        if (e.cmd >= ID_VIEW_WHOLE_FILE && e.cmd <= ID_VIEW_ORIGINAL &&
            AfxAcceleratorKey(e) == pressed) {
            // The first matching entry wins and goes through the frame's command route, as a menu
            // click would.
            frame->OnCommand(e.cmd);
            return true;
        }
    }
    return false;
}

void CQuorvelView::keyPressEvent(QKeyEvent* event) {
    // Shortcuts are tried before the panning keys, so a key bound to a view command never pans.
    if (RunAccelerator(event)) {
        event->accept();
        return;
    }
    const std::optional<RowRange> v = VisibleRows();
    // Ctrl and Alt combinations, and views without rows, go to the base class unhandled.
    if (!v || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        CView::keyPressEvent(event);
        return;
    }
    // Example: with 50 rows shown, the arrows step 5 rows and the page keys 50; with 8 rows shown,
    // the arrows step 1.
    const std::int64_t rows = v->last - v->first + 1;
    switch (event->key()) {
        case Qt::Key_Left:
            Pan(-std::max<std::int64_t>(rows / 10, 1));
            break;
        case Qt::Key_Right:
            Pan(std::max<std::int64_t>(rows / 10, 1));
            break;
        case Qt::Key_PageUp:
            Pan(-rows);
            break;
        case Qt::Key_PageDown:
            Pan(rows);
            break;
        case Qt::Key_End:
            // End pans by the whole row count, which Pan caps so the last row ends the range.
            Pan(RowCount());
            break;
        // Other keys are not accepted here.
        default:
            CView::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CQuorvelView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely horizontal scroll, or a file without rows, is left to the base class.
    if (delta == 0 || RowCount() <= 0) {
        CView::wheelEvent(event);
        return;
    }
    // The layout is computed for the range shown, so RowAt finds the row actually under the
    // pointer.
    const DiagramLayout layout = ComputeLayout(*m_pDiagram, m_range);
    const std::int64_t anchor = layout.x.RowAt(static_cast<int>(event->position().x()));
    // Turning the wheel forward halves the rows shown, and turning it back doubles them, around
    // the row under the pointer.
    if (delta > 0)
        Zoom(anchor, 1, 2);
    else
        Zoom(anchor, 2, 1);
    event->accept();
}

void CQuorvelView::mousePressEvent(QMouseEvent* event) {
    const std::optional<RowRange> v = VisibleRows();
    if (event->button() != Qt::LeftButton || !v) {
        CView::mousePressEvent(event);
        return;
    }
    // The drag is measured against the position and rows at the press, not against the range as it
    // moves.
    m_bDragging = true;
    m_bDragMoved = false;
    m_nDragX = static_cast<int>(event->position().x());
    m_dragRows = *v;
    event->accept();
}

void CQuorvelView::mouseMoveEvent(QMouseEvent* event) {
    const int x = static_cast<int>(event->position().x());
    if (m_bDragging && RowCount() > 0) {
        // The rows follow the pointer: the row that was under it at the press stays under it,
        // as the rows of the range shown then were laid out.
        const DiagramLayout layout = ComputeLayout(*m_pDiagram, m_dragRows);
        // Example: the press was over row 120, and the pointer now lies where row 110 was drawn
        // then. The shift is 10, so the range moves 10 rows later and row 120 sits under the
        // pointer again.
        const std::int64_t shift = layout.x.RowAt(m_nDragX) - layout.x.RowAt(x);
        // Nothing happens until the pointer crosses a row. After that, every move updates, so
        // dragging back to the start restores the original range.
        if (shift != 0 || m_bDragMoved) {
            const std::int64_t span = m_dragRows.last - m_dragRows.first;
            // The clamp keeps the dragged range, and its span, inside the file.
            const std::int64_t first =
                std::clamp<std::int64_t>(m_dragRows.first + shift, 0, RowCount() - 1 - span);
            // Only the first update of a drag stores the earlier range for Back.
            const bool wasMoved = m_bDragMoved;
            m_bDragMoved = true;
            // One drag is one step for Back.
            SetRange(RowRange{first, first + span}, !wasMoved);
        }
    }
    // The readout follows the pointer whether or not a drag is in progress.
    ShowReadout(x, static_cast<int>(event->position().y()));
    event->accept();
}

void CQuorvelView::mouseReleaseEvent(QMouseEvent* event) {
    // Release only ends the drag; the history entry was already made at the first move.
    if (event->button() == Qt::LeftButton && m_bDragging) {
        m_bDragging = false;
        event->accept();
        return;
    }
    CView::mouseReleaseEvent(event);
}

void CQuorvelView::leaveEvent(QEvent* event) {
    // (-1, -1) lies outside any plot area, so the readout is empty and the idle text comes back.
    ShowReadout(-1, -1);
    CView::leaveEvent(event);
}

void CQuorvelView::ShowReadout(int x, int y) {
    CMDIFrameWnd* frame = AfxGetMainWnd();
    if (!frame)
        return;
    const QString text = ReadoutAt(x, y);
    // A non-empty readout replaces the message pane text.
    if (!text.isEmpty()) {
        frame->SetMessageText(text);
        m_bReadout = true;
    } else if (m_bReadout) {
        frame->SetMessageText(FromLocal(AfxLoadString(AFX_IDS_IDLEMESSAGE)));
        m_bReadout = false;
    }
}

QString CQuorvelView::ReadoutAt(int x, int y) const {
    if (RowCount() <= 0)
        return {};
    const CDiagram& d = *m_pDiagram;
    const DiagramLayout layout = ComputeLayout(d, m_range);
    const RECT& plot = layout.plot;
    // The readout is empty outside the plot rectangle, and when the layout holds no rows.
    if (x < plot.left || x > plot.right || y < plot.top || y > plot.bottom ||
        layout.lastRow < layout.firstRow)
        return {};
    std::int64_t first = 0;
    std::int64_t last = 0;
    // In an aggregated layout, one pixel column stands for several rows, so the readout covers
    // that column's rows.
    if (layout.aggregated) {
        // The rows the column draws: those whose x is this column's.
        first = layout.x.FirstRowFrom(x);
        last = layout.x.FirstRowFrom(std::int64_t{x} + 1);
        // INT64_MAX from FirstRowFrom is taken to mean the column reaches to the last laid-out
        // row.
        last = last == INT64_MAX ? layout.lastRow : last - 1;
        first = std::clamp(first, layout.firstRow, layout.lastRow);
        // The clamp keeps last at or above first, so a column always reports at least one row.
        last = std::clamp(last, first, layout.lastRow);
    } else {
        // Otherwise the row under x is clamped into the laid-out rows.
        first = last = std::clamp(layout.x.RowAt(x), layout.firstRow, layout.lastRow);
    }
    const TextEncoding encoding = d.m_textEncoding;
    const CRowTable& table = d.m_aRows;
    // Only columns with both data and a style are listed. Values start at column 1, and the label
    // is read separately.
    const int curves = std::min<int>(table.Width(), static_cast<int>(d.m_aStyles.GetSize()));
    QString text;
    if (first == last) {
        const CRowTable::CRow row = table[static_cast<INT_PTR>(first)];
        // Rows are numbered from 1 for the user, so index 0 shows as "Row 1".
        text = QStringLiteral("Row %1  %2").arg(first + 1).arg(Decoded(row.Label(), encoding));
        for (int j = 1; j < curves; ++j) {
            // An empty cell shows as "-".
            const QString value = row.IsEmptyAt(j) ? QStringLiteral("-") : FromLocal(row.GetAt(j));
            text += QStringLiteral("  %1 %2").arg(Decoded(d.m_aStyles[j].szName, encoding), value);
        }
        return text;
    }
    // For several rows the text gives their numbers and labels, then each curve's minimum..maximum
    // over them, or "-" where none has a value.
    text = QStringLiteral("Rows %1..%2  %3..%4")
               .arg(first + 1)
               .arg(last + 1)
               .arg(Decoded(table[static_cast<INT_PTR>(first)].Label(), encoding),
                    Decoded(table[static_cast<INT_PTR>(last)].Label(), encoding));
    for (int j = 1; j < curves; ++j) {
        const CRowTable::Extremes e =
            table.RangeExtremes(j, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
        const QString value = e.any ? Number(e.min) + ".." + Number(e.max) : QStringLiteral("-");
        text += QStringLiteral("  %1 %2").arg(Decoded(d.m_aStyles[j].szName, encoding), value);
    }
    return text;
}

void CQuorvelView::CopyPicture() {
    QGuiApplication::clipboard()->setImage(EnsureBackingImage());
}

void CQuorvelView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy Picture"));
    copy->setStatusTip(QStringLiteral("Copy the picture of the window to the clipboard"));
    connect(copy, &QAction::triggered, this, [this] { AfxGuard([this] { CopyPicture(); }); });
    QAction* save = menu.addAction(QStringLiteral("Save Picture &As..."));
    save->setStatusTip(QStringLiteral("Save the picture of the window as PNG, SVG or PDF"));
    connect(save, &QAction::triggered, this, [this] { AfxGuard([this] { OnSavePictureAs(); }); });
    menu.exec(event->globalPos());
    event->accept();
}

void CQuorvelView::OnSavePictureAs() {
    QFileDialog dialog(window(), QStringLiteral("Save Picture As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG image (*.png)"),
                           QStringLiteral("SVG drawing (*.svg)"),
                           QStringLiteral("PDF document (*.pdf)")});
    // A name typed without a suffix gets .png and is therefore written as PNG.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    // An empty string means the file was written.
    const std::string error = SavePicture(path);
    // The path in the message is in the local 8-bit form used to open the file.
    if (!error.empty())
        AfxMessageBox(CString(
            ("Cannot save " + QFile::encodeName(path).toStdString() + ": " + error).c_str()));
}

std::string CQuorvelView::SavePicture(const QString& path) {
    // The picture has the window's size, but at least 1x1 pixel for a collapsed window.
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    const CDiagram& d = *m_pDiagram;
    DocumentInfo info;
    info.software = "Quorvel " QUORVEL_VERSION;
    info.title = std::string(d.m_strTitle.view());
    if (GetDocument())
        info.source = QFileInfo(FromLocal(GetDocument()->GetPathName())).fileName().toStdString();
    // The rows are recorded 1-based, so range 0..99 becomes "--rows 1:100". The opening picture
    // records no option.
    if (m_range)
        info.options = "--rows " + std::to_string(m_range->first + 1) + ":" +
                       std::to_string(m_range->last + 1);
    info.encoding = d.m_textEncoding;
    const std::string file = QFile::encodeName(path).toStdString();
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any suffix other than svg or pdf, in any case, writes PNG; "plot.jpg" is written as PNG.
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("pdf")) {
        RasterDC dc(w, h);
        m_pDiagram->Draw(&dc, m_range);
        return WritePng(dc, info, file);
    }
    VectorDC dc(suffix == QLatin1String("svg") ? VectorFormat::kSvg : VectorFormat::kPdf, w, h,
                info);
    m_pDiagram->Draw(&dc, m_range);
    std::string document;
    std::string error;
    // The vector document is built in memory first, so nothing is written if Finish fails.
    if (!dc.Finish(document, error))
        return error;
    // The file is opened in binary mode so the bytes are written unchanged.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return std::strerror(errno);
    if (std::fwrite(document.data(), 1, document.size(), out) != document.size())
        error = std::strerror(errno);
    // A close error is reported only when no write error came first, so the earlier cause is kept.
    if (std::fclose(out) != 0 && error.empty())
        error = std::strerror(errno);
    return error;
}
