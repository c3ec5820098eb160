#include "app/framework/MDIChildWnd.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <optional>

#include "app/framework/DocTemplate.h"
#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/Placement.h"
#include "app/framework/Resource.h"
#include "app/framework/ResourceImages.h"
#include "app/framework/WinApp.h"

namespace {

const CommandEntry<CMDIChildWnd> kChildCommands[] = {
    {ID_FILE_CLOSE, &CMDIChildWnd::OnFileClose},
};

}  // namespace

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() {
    AfxGuard([this] { DestroyView(); });
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    m_pMDIFrame = pParentWnd;
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return FALSE;
    setWindowIcon(AfxLoadIcon(nIDResource));
    pParentWnd->MdiArea()->addSubWindow(this);
    hide();
    if (!pContext || !pContext->m_pNewViewClass)
        return FALSE;
    m_pView = pContext->m_pNewViewClass->CreateObject();
    if (!m_pView)
        return FALSE;
    setWidget(m_pView);
    if (!m_pView->Create(this, pContext))
        return FALSE;
    OnUpdateFrameTitle();
    return TRUE;
}

void CMDIChildWnd::ActivateFrame() {
    if (!isVisible()) {
        // A new window takes most of the client area, at the next cascade position: one title bar
        // down and right of the newest window shown as it is (neither minimised nor maximised).
        const QSize area = m_pMDIFrame->MdiArea()->viewport()->size();
        const QSize size = NewChildSize(area, QSize(320, 240));
        std::optional<QPoint> previous;
        int step = 0;
        for (CMDIChildWnd* other : m_pMDIFrame->ChildFrames()) {
            if (other != this && other->isVisible() && !other->isMinimized() &&
                !other->isMaximized()) {
                previous = other->pos();
                step = TitleBarHeight(other);
            }
        }
        resize(size);
        move(NextCascadePosition(area, size, previous, step));
        show();
    }
    if (isMinimized())
        showNormal();
    m_pMDIFrame->MdiArea()->setActiveSubWindow(this);
    m_pMDIFrame->OnActivateChild();
}

void CMDIChildWnd::DestroyView() {
    // The view's window goes first (OnDestroy), then the view.
    if (std::unique_ptr<CView> view{std::exchange(m_pView, nullptr)})
        view->OnDestroy();
}

void CMDIChildWnd::DestroyWindow() {
    // The frame goes even when its view's OnDestroy throws; the failure is passed on after.
    std::exception_ptr failure;
    try {
        DestroyView();
    } catch (...) {
        failure = std::current_exception();
    }
    hide();
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    // The frame may be on the stack (its close box): it goes from the event loop.
    deleteLater();
    if (m_pMDIFrame)
        m_pMDIFrame->OnActivateChild();
    if (failure)
        std::rethrow_exception(failure);
}

void CMDIChildWnd::OnFileClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && doc->GetDocTemplate()) {
        doc->GetDocTemplate()->CloseDocument(doc);
    } else {
        DestroyWindow();
    }
}

void CMDIChildWnd::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // Maximised or restored: the main frame's title follows.
    if (event->type() == QEvent::WindowStateChange && m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    event->ignore();
    AfxGuard([this] { OnFileClose(); });
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    if (CDocument* doc = GetActiveDocument())
        setWindowTitle(FromLocal(doc->GetTitle()));
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle();
}

bool CMDIChildWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kChildCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}
