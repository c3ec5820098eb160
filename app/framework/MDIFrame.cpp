// The main frame's creation (client, bars, actions, menus), its child windows, the View menu's
// bars, help, and closing.
#include "app/framework/MDIFrame.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>

#include "app/framework/DocTemplate.h"
#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/Resource.h"
#include "app/framework/ResourceImages.h"
#include "app/framework/StatusBar.h"
#include "app/framework/ToolBar.h"
#include "app/framework/WinApp.h"

namespace {

const CommandEntry<CMDIFrameWnd> kFrameCommands[] = {
    {ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade},
    {ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTile},
    {ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange},
    {ID_VIEW_TOOLBAR, &CMDIFrameWnd::OnViewToolBar, &CMDIFrameWnd::OnUpdateViewToolBar},
    {ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnViewStatusBar, &CMDIFrameWnd::OnUpdateViewStatusBar},
};

}  // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() {
    // The MDI client goes while this is still a whole frame: the activations its children send
    // as they go must not reach a half-destroyed one.
    if (m_pMdiArea) {
        QObject::disconnect(m_pMdiArea, nullptr, this, nullptr);
        delete std::exchange(m_pMdiArea, nullptr);
    }
}

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, QWidget* pParentWnd,
                             CCreateContext* pContext) {
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    cs.style = dwDefaultStyle;
    if (!PreCreateWindow(cs))
        return FALSE;
    if (pParentWnd)
        setParent(pParentWnd, Qt::Window);
    m_nIDResource = nIDResource;
    m_dwStyle = cs.style;
    m_strTitle = FromLocal(AfxLoadString(nIDResource));
    setWindowTitle(m_strTitle);
    setWindowIcon(AfxLoadIcon(nIDResource));

    CreateMdiClient();
    if (OnCreate(&cs) == -1)
        return FALSE;
    CreateKeyActions();
    CreateTemplateMenus();
    ShowMenu(nIDResource);
    UpdateCommandUI();
    return TRUE;
}

void CMDIFrameWnd::CreateMdiClient() {
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
            [this] { AfxGuard([this] { OnActivateChild(); }); });
}

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT) {
    return 0;
}

void CMDIFrameWnd::ShowWindow(int nCmdShow) {
    if (nCmdShow == SW_HIDE) {
        hide();
    } else if (nCmdShow == SW_SHOWMAXIMIZED) {
        showMaximized();
    } else {
        show();
    }
}

void CMDIFrameWnd::UpdateWindow() {
    repaint();
}

void CMDIFrameWnd::EnableDocking(DWORD) {
    // Every edge of a QMainWindow takes toolbars; each bar says where it may dock itself.
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
}

void CMDIFrameWnd::DockControlBar(CToolBar* pBar) {
    addToolBar(Qt::TopToolBarArea, pBar);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::ChildFrames() const {
    std::vector<CMDIChildWnd*> frames;
    if (!m_pMdiArea)
        return frames;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* child = dynamic_cast<CMDIChildWnd*>(w);
        if (child && child->GetActiveView())
            frames.push_back(child);
    }
    return frames;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    if (!m_pMdiArea)
        return nullptr;
    auto* current = dynamic_cast<CMDIChildWnd*>(m_pMdiArea->currentSubWindow());
    if (current && current->GetActiveView() && current->isVisible())
        return current;
    return nullptr;
}

void CMDIFrameWnd::OnActivateChild() {
    CMDIChildWnd* active = MDIGetActive();
    UINT menu = m_nIDResource;
    if (active) {
        if (CDocument* doc = active->GetActiveDocument(); doc && doc->GetDocTemplate()) {
            menu = doc->GetDocTemplate()->GetResourceId();
        }
    }
    ShowMenu(menu);
    OnUpdateFrameTitle();
    UpdateCommandUI();
}

void CMDIFrameWnd::keyPressEvent(QKeyEvent* event) {
    // Ctrl+F4 closes the active child window, the key of a child window's Close item. Each
    // child's own menu lists it as a shortcut, but under X11 the key does not reach that
    // shortcut; it arrives here as a key that no window below used.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier) {
        if (CMDIChildWnd* child = MDIGetActive())
            child->close();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event) {
    // Nothing is ever modified, so no document asks to be saved.
    AfxGuard([] {
        if (CWinApp* app = AfxGetApp())
            app->CloseAllDocuments();
    });
    QMainWindow::closeEvent(event);
}

bool CMDIFrameWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kFrameCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}

void CMDIFrameWnd::OnViewToolBar() {
    if (m_pToolBar)
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
}
void CMDIFrameWnd::OnUpdateViewToolBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pToolBar != nullptr);
    pCmdUI->SetCheck(m_pToolBar && m_pToolBar->isVisible() ? 1 : 0);
}
void CMDIFrameWnd::OnViewStatusBar() {
    if (m_pStatusBar)
        m_pStatusBar->setVisible(!m_pStatusBar->isVisible());
}
void CMDIFrameWnd::OnUpdateViewStatusBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pStatusBar != nullptr);
    pCmdUI->SetCheck(m_pStatusBar && m_pStatusBar->isVisible() ? 1 : 0);
}

void CMDIFrameWnd::OnHelpFinder() {
    AfxGetApp()->ShowHelp();
}
void CMDIFrameWnd::OnContextHelp() {
    SetMessageText(FromLocal(AfxLoadString(AFX_IDS_HELPMODEMESSAGE)));
    AfxGetApp()->ShowHelp();
}
