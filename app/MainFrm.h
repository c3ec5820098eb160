// CMainFrame: the MDI main window with its toolbar and status bar.
#pragma once

#include "app/framework/MDIFrame.h"
#include "app/framework/StatusBar.h"
#include "app/framework/ToolBar.h"

// The application's main window. OnCreate adds its bars, and command ids missing from its own
// table fall through to the MDI frame.
class CMainFrame : public CMDIFrameWnd {
  public:
    static constexpr const char* kClassName = "CMainFrame";

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;

  private:
    // Each returns false when its bar cannot be made, and OnCreate then returns -1.
    bool CreateToolBar();
    bool CreateStatusBar();
};
