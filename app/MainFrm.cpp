/*
 * Builds the main MDI window. OnCreate creates the frame, then a toolbar loaded from IDR_MAINFRAME
 * and a status bar with the four panes below, and docks the toolbar; if any step fails, the window
 * fails. Help commands reach the frame's own handlers through kCommands before the base class sees
 * them.
 */
#include "app/MainFrm.h"

#include "app/Resource.h"

namespace {

const CommandEntry<CMainFrame> kCommands[] = {
    {ID_HELP_FINDER, &CMainFrame::OnHelpFinder},
    {ID_HELP, &CMainFrame::OnHelpFinder},
    {ID_CONTEXT_HELP, &CMainFrame::OnContextHelp},
    {ID_DEFAULT_HELP, &CMainFrame::OnHelpFinder},
};

// One pane per id, in this order: a separator with no indicator first, then the Caps, Num and
// Scroll Lock indicators.
constexpr UINT kIndicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
    // The bars go before the frame's window; the frame must not reach them meanwhile.
    m_pToolBar = nullptr;
    m_pStatusBar = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1 || !CreateToolBar() || !CreateStatusBar())
        return -1;
    // Docking has to be allowed on both the bar and the frame before DockControlBar can place the
    // bar.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

bool CMainFrame::CreateToolBar() {
    return m_wndToolBar.CreateEx(this, WS_VISIBLE | CBRS_GRIPPER) &&
           m_wndToolBar.LoadToolBar(IDR_MAINFRAME);
}

bool CMainFrame::CreateStatusBar() {
    return m_wndStatusBar.Create(this, WS_VISIBLE) &&
           m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)));
}

bool CMainFrame::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CMDIFrameWnd::OnCmdMsg(nID, pCmdUI);
}
