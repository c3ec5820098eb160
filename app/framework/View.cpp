/*
 * A Qt widget that draws a document's picture into a white backing image through a raster device
 * context and shows that image on every paint, followed by an overlay pass. The image is redrawn
 * only when marked stale: InvalidatePicture sets the flag, and a successful paint clears it.
 * Printing runs the same OnDraw through the prepare, begin, print and end hooks, using a printer
 * context mapped from the window's size. Device contexts handed out by GetDC stay owned by the
 * view until ReleaseDC or destruction.
 */
#include "app/framework/View.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <new>

#include "app/framework/DocTemplate.h"
#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIChildWnd.h"
#include "app/framework/Printing.h"
#include "app/framework/Resource.h"
#include "app/framework/WinApp.h"
#include "app/framework/WindowDC.h"
#include "drawing/RasterDC.h"

namespace {

// Print is the only command the view handles itself; other ids go on to CCmdTarget.
const CommandEntry<CView> kCommands[] = {
    {ID_FILE_PRINT, &CView::OnFilePrint},
};

}  // namespace

// Every pixel is painted from the backing image or with white, so Qt need not clear the background
// first.
CView::CView() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The DCs are destroyed first so none outlives the widget it draws on; then the document drops
// this view from its list.
CView::~CView() {
    m_dcs.clear();
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// The frame is recorded even if creation fails. Creation fails when PreCreateWindow returns FALSE
// or OnCreate returns -1.
bool CView::Create(CMDIChildWnd* pParentFrame, CCreateContext* pContext) {
    m_pFrame = pParentFrame;
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return false;
    return OnCreate(&cs) != -1;
}

BOOL CView::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// Needs a context with a current document. The view joins that document's views here, which the
// destructor undoes.
int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    CCreateContext* context = lpCreateStruct ? lpCreateStruct->lpCreateParams : nullptr;
    if (!context || !context->m_pCurrentDoc)
        return -1;
    context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {}

void CView::OnInitialUpdate() {
    InvalidatePicture();
}

void CView::OnDrawOverlay(QPainter&) {}

void CView::InvalidatePicture() {
    m_bPictureStale = true;
    update();
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) {
    OnDraw(pDC);
}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// Points the job at the application's printer and lets the dialog configure it in place. A
// cancelled dialog returns FALSE, and OnFilePrint then prints nothing.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    QPrinter& printer = AfxGetApp()->GetPrinter();
    pInfo->m_pPrinter = &printer;
    QPrintDialog dialog(&printer, window());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted ? TRUE : FALSE;
}

void CView::OnFilePrint() {
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    QPainter painter;
    if (!painter.begin(info.m_pPrinter))
        return;
    {
        // Without a page count the job is one page.
        CPrinterDC dc(painter);
        // The begin and end hooks get the unmapped context; only OnPrint gets the window-sized
        // mapping.
        OnBeginPrinting(&dc, &info);
        // The page shows the window's picture whole: laid out at the window's size, mapped onto
        // the page.
        CPrinterDC page(painter, size());
        OnPrint(&page, &info);
        OnEndPrinting(&dc, &info);
    }
    // The job ends only after the closing brace has destroyed both printer contexts.
    painter.end();
}

CDC* CView::GetDC() {
    // Each call makes a new DC. It lives until ReleaseDC is called or the view is destroyed.
    m_dcs.push_back(std::make_unique<CWindowDC>(this));
    return m_dcs.back().get();
}

// Returns 0 and touches nothing for a DC this view did not hand out; otherwise destroys it and
// returns 1.
int CView::ReleaseDC(CDC* pDC) {
    auto it =
        std::find_if(m_dcs.begin(), m_dcs.end(), [pDC](const auto& p) { return p.get() == pDC; });
    if (it == m_dcs.end())
        return 0;
    m_dcs.erase(it);
    return 1;
}

void CView::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, width(), height()};
}

QImage& CView::EnsureBackingImage() {
    // The size is at least 1 by 1, so a zero-sized widget still gets an image. Any change of size
    // throws away the old picture and forces a redraw.
    const QSize wanted(std::max(1, width()), std::max(1, height()));
    if (m_image.size() != wanted) {
        m_bPictureStale = true;
        m_image = QImage(wanted, QImage::Format_RGB32);
        if (m_image.isNull())
            throw std::bad_alloc();
        m_image.fill(Qt::white);
    }
    return m_image;
}

void CView::paintEvent(QPaintEvent*) {
    ++m_nPaints;
    QImage* image = nullptr;
    // A pass that fails shows what it drew before the failure, and reports it once.
    AfxGuard(
        [&] {
            image = &EnsureBackingImage();
            if (!m_bPictureStale)
                return;
            // OnDraw writes straight into the image's memory. The stride is given in 32-bit
            // pixels, bytes per line divided by 4.
            RasterDC dc(reinterpret_cast<std::uint32_t*>(image->bits()), image->width(),
                        image->height(), static_cast<int>(image->bytesPerLine() / 4));
            OnDraw(&dc);
            // The flag is cleared only after OnDraw returns, so a failed draw leaves the picture
            // stale and the next paint tries again.
            m_bPictureStale = false;
        },
        &m_strPaintFailure);
    QPainter painter(this);
    // image is still null when EnsureBackingImage did not return, and the widget is then filled
    // with white.
    if (image)
        painter.drawImage(0, 0, *image);
    else
        painter.fillRect(rect(), Qt::white);
    // The overlay is drawn onto the widget on every paint, on top of the image, so it never
    // becomes part of the cached picture.
    AfxGuard([&] { OnDrawOverlay(painter); }, &m_strOverlayFailure);
}

void CView::resizeEvent(QResizeEvent*) {
    // The next paint makes the backing image of the new size and draws the picture on it.
    InvalidatePicture();
}

bool CView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    // The view's own table is tried first; ids it does not handle fall to the base class's route.
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}
