// The MDI main frame on QMainWindow and QMdiArea. It holds one QAction per command id, shared by
// menus, toolbar and accelerator keys, and the command route: a command goes to the active view,
// its document, the active child frame, the main frame and the application; the first handler
// wins, and an item whose command has no handler on the route is disabled.
//
// Its jobs live in files of their own: MDIFrame.cpp (creation, bars, children, closing),
// CommandUI.cpp (route, actions, keys, status tips), FrameMenus.cpp (menus, recent files, window
// list), FrameTitle.cpp (title) and WindowArrange.cpp (Cascade, Tile, Arrange Icons).
#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <array>
#include <map>
#include <vector>

#include "app/framework/CmdTarget.h"
#include "app/framework/MDIChildWnd.h"
#include "app/framework/View.h"

struct AccelEntry;
class QMdiArea;
class QMenu;
class QAction;
class CDocument;
class CStatusBar;
class CToolBar;
struct CCreateContext;

// Where a bar may dock, whether it has a gripper, and whether the main frame's title shows the
// active document's.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
  public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Title (string nIDResource), menu, accelerators and icon of the resource, the MDI client,
    // then OnCreate. FALSE when PreCreateWindow or OnCreate fails.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = FWS_ADDTOTITLE,
                   QWidget* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);

    void ShowWindow(int nCmdShow);
    void UpdateWindow();
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CToolBar* pBar);

    // The child frame that commands go to: the active one, else the one active last.
    CMDIChildWnd* MDIGetActive() const;
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    std::vector<CMDIChildWnd*> ChildFrames() const;

    // The command route, in order; null entries are skipped.
    std::array<CCmdTarget*, 5> CommandRoute() const;
    // Runs the command when a handler on the route takes it and its state is enabled.
    void OnCommand(UINT nID);
    // The state the route gives the command: handled and enabled, and its check.
    CCmdUI QueryCommand(UINT nID) const;
    // Brings every action (menu item, button, key) up to date with the route.
    void UpdateCommandUI();
    QAction* Action(UINT nID);
    QAction* FindAction(UINT nID) const;

    // The menu resource on show: the frame's own while no document window is active, else the
    // active document's template's.
    UINT CurrentMenuId() const { return m_nCurrentMenu; }
    const std::vector<QMenu*>& Menu(UINT nIDResource);
    // A child frame was activated, created or destroyed: menu, title and commands follow it.
    void OnActivateChild();
    void OnUpdateFrameTitle();
    // The title the frame shows: its own, with the active document's name ("Quorvel - name"), or
    // that name in brackets while the child is maximised ("Quorvel - [name]").
    QString FrameTitle() const;

    void SetMessageText(const QString& text);
    // Shows the text in the message pane for a while, then the idle text again.
    void ShowMessageBriefly(const QString& text, int milliseconds = 5000);
    CStatusBar* m_pStatusBar = nullptr;
    CToolBar* m_pToolBar = nullptr;

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();
    void OnViewToolBar();
    void OnUpdateViewToolBar(CCmdUI* pCmdUI);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    // The framework's help handlers, for a derived frame's command table.
    void OnHelpFinder();
    void OnContextHelp();

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The steps of LoadFrame after the frame's own OnCreate.
    void CreateMdiClient();
    void CreateKeyActions();
    void CreateTemplateMenus();

    // The part of a command's prompt string before "\n" (the status-bar text) or after it (the
    // tooltip).
    static QString PromptPart(UINT nID, bool tooltip);
    void ShowMenu(UINT nIDResource);
    void FillWindowMenu(QMenu* menu);

    QMdiArea* m_pMdiArea = nullptr;
    UINT m_nIDResource = 0;
    UINT m_nCurrentMenu = 0;
    DWORD m_dwStyle = 0;
    QString m_strTitle;
    std::map<UINT, QAction*> m_actions;
    std::map<UINT, std::vector<QMenu*>> m_menus;
    QAction* m_pRecentPlaceholder = nullptr;
    std::vector<QAction*> m_windowListActions;
};

// The key of an accelerator entry, as the menus show it.
QKeySequence AfxAcceleratorKey(const AccelEntry& entry);
