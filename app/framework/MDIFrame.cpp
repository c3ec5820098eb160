/*
 * Builds the MDI main frame and its child frames on QMainWindow, QMdiArea and QMdiSubWindow.
 * LoadFrame creates the MDI client, then one cached QAction per command id, from the accelerators,
 * the template menus and the frame's own menu. Every action's trigger goes to OnCommand, which
 * asks QueryCommand along CommandRoute (view, document, child, frame, application) and hands the
 * id to the first target that takes it. After each command, and when a menu opens, UpdateCommandUI
 * asks the route again for every action's state. Activating a child swaps the menu bar to its
 * document template's menu and updates the title.
 */
#include "app/framework/MDIFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <optional>

#include "app/framework/DocTemplate.h"
#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/Placement.h"
#include "app/framework/Resource.h"
#include "app/framework/ResourceImages.h"
#include "app/framework/StatusBar.h"
#include "app/framework/ToolBar.h"
#include "app/framework/WinApp.h"

namespace {

// The child frame itself handles only File Close; every other id falls through to
// CCmdTarget::OnCmdMsg.
const CommandEntry<CMDIChildWnd> kChildCommands[] = {
    {ID_FILE_CLOSE, &CMDIChildWnd::OnFileClose},
};

// The toolbar and status bar entries also carry an update handler, which sets their enabled and
// check state.
const CommandEntry<CMDIFrameWnd> kFrameCommands[] = {
    {ID_WINDOW_CASCADE, &CMDIFrameWnd::OnWindowCascade},
    {ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnWindowTile},
    {ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnWindowArrange},
    {ID_VIEW_TOOLBAR, &CMDIFrameWnd::OnViewToolBar, &CMDIFrameWnd::OnUpdateViewToolBar},
    {ID_VIEW_STATUS_BAR, &CMDIFrameWnd::OnViewStatusBar, &CMDIFrameWnd::OnUpdateViewStatusBar},
};

// The part of a command's prompt string before "\n" (the status-bar text) or after it (the
// tooltip).
QString PromptPart(UINT nID, bool tooltip) {
    // For example, the prompt "Open a file\nOpen" gives "Open a file" as status text and "Open" as
    // tooltip; a prompt with no newline is all status text and has no tooltip.
    const QString prompt = FromLocal(AfxLoadString(nID));
    const qsizetype newline = prompt.indexOf('\n');
    if (newline < 0)
        return tooltip ? QString() : prompt;
    return tooltip ? prompt.mid(newline + 1) : prompt.left(newline);
}

// Letters and digits use the same codes in both schemes, and F1 to F24 map by offset (VK_F1 + 4
// gives Qt::Key_F5); any key not listed here gives 0.
int QtKey(WORD vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
        case VK_BACK:
            return Qt::Key_Backspace;
        case VK_INSERT:
            return Qt::Key_Insert;
        case VK_DELETE:
            return Qt::Key_Delete;
        default:
            return 0;
    }
}

// The Ctrl, Shift and Alt bits of fVirt become Qt modifiers OR-ed onto the key; a key that QtKey
// cannot map leaves only the modifiers.
QKeySequence KeyOf(const AccelEntry& e) {
    int modifiers = 0;
    if (e.fVirt & FCONTROL)
        modifiers |= Qt::CTRL;
    if (e.fVirt & FSHIFT)
        modifiers |= Qt::SHIFT;
    if (e.fVirt & FALT)
        modifiers |= Qt::ALT;
    return QKeySequence(QtKey(e.key) | modifiers);
}

// The height of a child's title bar: the top of its contents margin while it shows one, else the
// style's title-bar height.
int TitleBarHeight(const QMdiSubWindow* child) {
    if (const int top = child->contentsMargins().top(); top > 0)
        return top;
    QStyleOptionTitleBar option;
    option.initFrom(child);
    option.titleBarFlags = child->windowFlags();
    return child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child);
}

}  // namespace

// ---- CMDIFrameWnd -----------------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() {
    // The MDI client goes while this is still a whole frame: the activations its children send
    // as they go must not reach a half-destroyed one.
    if (m_pMdiArea) {
        // Disconnecting first keeps subWindowActivated from reaching OnActivateChild, and the
        // pointer is null while the area is deleted, so MDIGetActive and ChildFrames find nothing
        // if they are reached.
        QObject::disconnect(m_pMdiArea, nullptr, this, nullptr);
        delete std::exchange(m_pMdiArea, nullptr);
    }
}

// Accepts any parameters; a derived frame may change cs.style, which LoadFrame keeps as m_dwStyle,
// or return FALSE to stop creation.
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
    // Qt::Window keeps the frame a top-level window while the parent owns it.
    if (pParentWnd)
        setParent(pParentWnd, Qt::Window);
    m_nIDResource = nIDResource;
    m_dwStyle = cs.style;
    // The resource's string is the base title that FrameTitle extends with the active document's
    // name.
    m_strTitle = FromLocal(AfxLoadString(nIDResource));
    setWindowTitle(m_strTitle);
    setWindowIcon(AfxLoadIcon(nIDResource));

    // The client exists before OnCreate, so a derived OnCreate can reach MdiArea().
    m_pMdiArea = new QMdiArea(this);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this,
            [this] { AfxGuard([this] { OnActivateChild(); }); });

    // A failed OnCreate leaves the MDI client in place; no menu is shown.
    if (OnCreate(&cs) == -1)
        return FALSE;
    // Keys with no menu item or button still need their command's action.
    if (const AccelTable* table = AfxFindAccelerators(nIDResource)) {
        for (const AccelEntry& e : table->entries)
            Action(e.cmd);
    }
    // The menus of the document templates too, so their commands have actions from the start.
    if (CWinApp* app = AfxGetApp()) {
        for (const auto& tmpl : app->DocTemplates())
            Menu(tmpl->GetResourceId());
    }
    // Runs after all the actions exist; m_nCurrentMenu starts at 0, so this call installs the
    // frame's own menu.
    ShowMenu(nIDResource);
    // Items get their route state before the frame is first shown.
    UpdateCommandUI();
    return TRUE;
}

int CMDIFrameWnd::OnCreate(LPCREATESTRUCT) {
    return 0;
}

// Only hide and maximise are told apart; every other code just shows the frame.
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

// dwDockStyle is not used.
void CMDIFrameWnd::EnableDocking(DWORD) {
    // Every edge of a QMainWindow takes toolbars; each bar says where it may dock itself.
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
}

// Every bar docks along the top, whatever its style asks.
void CMDIFrameWnd::DockControlBar(CToolBar* pBar) {
    addToolBar(Qt::TopToolBarArea, pBar);
}

// Creation order, hidden frames included; a subwindow without a view (one whose LoadFrame failed
// before or at creating it) is left out.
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
    // A new child stays hidden until ActivateFrame shows it, so until then it is never returned
    // here and commands do not reach it.
    auto* current = dynamic_cast<CMDIChildWnd*>(m_pMdiArea->currentSubWindow());
    if (current && current->GetActiveView() && current->isVisible())
        return current;
    return nullptr;
}

std::array<CCmdTarget*, 5> CMDIFrameWnd::CommandRoute() const {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    // Without an active child the first three entries are null; the const_cast is needed because
    // the route's handlers are not const.
    return {view, doc, child, const_cast<CMDIFrameWnd*>(this), AfxGetApp()};
}

// The first target whose OnCmdMsg takes the id decides the state; when none does, the command is
// disabled, so an item with no handler on the route is greyed out.
CCmdUI CMDIFrameWnd::QueryCommand(UINT nID) const {
    CCmdUI ui(nID);
    for (CCmdTarget* target : CommandRoute()) {
        if (target && target->OnCmdMsg(nID, &ui))
            return ui;
    }
    ui.Enable(FALSE);
    return ui;
}

void CMDIFrameWnd::OnCommand(UINT nID) {
    AfxGuard([this, nID] {
        // The state is checked again here, so a shortcut for a disabled command does nothing even
        // when the action's own enabled state has not been refreshed.
        if (!QueryCommand(nID).m_bEnabled)
            return;
        for (CCmdTarget* target : CommandRoute()) {
            if (target && target->OnCmdMsg(nID, nullptr))
                break;
        }
    });
    // The refresh has its own guard and runs after the command, which may have changed what is
    // enabled or checked.
    AfxGuard([this] { UpdateCommandUI(); });
}

QAction* CMDIFrameWnd::FindAction(UINT nID) const {
    auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

// One action per id: later calls return the cached one, so a menu, a button and a key that share
// an id share a single enabled and check state.
QAction* CMDIFrameWnd::Action(UINT nID) {
    if (QAction* existing = FindAction(nID))
        return existing;
    auto* action = new QAction(this);
    action->setStatusTip(PromptPart(nID, false));
    const QString tip = PromptPart(nID, true);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setIconVisibleInMenu(false);
    QList<QKeySequence> keys;
    // Shortcuts come only from the frame's own accelerator table, so m_nIDResource must be set
    // before the first call.
    if (const AccelTable* table = AfxFindAccelerators(m_nIDResource)) {
        for (const AccelEntry& e : table->entries) {
            if (e.cmd == nID)
                keys.push_back(KeyOf(e));
        }
    }
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
    // Added to the frame as well as to menus, so its shortcut works whichever menu bar is showing.
    addAction(action);  // keys work whatever menu is on show
    m_actions.emplace(nID, action);
    return action;
}

// Built once per resource and cached; a resource that cannot be found caches and returns an empty
// list.
const std::vector<QMenu*>& CMDIFrameWnd::Menu(UINT nIDResource) {
    auto found = m_menus.find(nIDResource);
    if (found != m_menus.end())
        return found->second;
    // The entry is made before building; std::map references stay valid while other entries are
    // added.
    std::vector<QMenu*>& popups = m_menus[nIDResource];
    const MenuResource* res = AfxFindMenu(nIDResource);
    if (!res)
        return popups;
    CWinApp* app = AfxGetApp();
    for (const MenuPopup& popup : res->popups) {
        auto* menu = new QMenu(FromLocal(popup.text), this);
        bool windowMenu = false;
        for (const MenuItem& item : popup.items) {
            if (!item.text) {
                menu->addSeparator();
            } else if (item.id == ID_FILE_MRU_FILE1) {
                // The recent files take the placeholder's place; it shows while the list is empty.
                if (!m_pRecentPlaceholder) {
                    // One placeholder action serves every menu with a recent-file list.
                    m_pRecentPlaceholder = new QAction(FromLocal(item.text), this);
                    m_pRecentPlaceholder->setEnabled(false);
                    m_pRecentPlaceholder->setStatusTip(PromptPart(item.id, false));
                }
                menu->addAction(m_pRecentPlaceholder);
                // Consecutive ids follow the first one: with four recent files allowed, the ids
                // are ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 3.
                const int count = app ? app->MaxRecentFiles() : 0;
                for (int i = 0; i < count; ++i)
                    menu->addAction(Action(ID_FILE_MRU_FILE1 + i));
            } else if (!item.submenu.empty()) {
                QMenu* submenu = menu->addMenu(FromLocal(item.text));
                // A QActionGroup is exclusive by default, so checking one item of the submenu
                // unchecks the others; the submenu owns the group.
                auto* group = new QActionGroup(submenu);
                for (const MenuItem& sub : item.submenu) {
                    if (!sub.text) {
                        submenu->addSeparator();
                        continue;
                    }
                    QAction* action = Action(sub.id);
                    action->setText(FromLocal(sub.text));
                    action->setCheckable(true);
                    group->addAction(action);
                    submenu->addAction(action);
                }
                connect(submenu, &QMenu::aboutToShow, this,
                        [this] { AfxGuard([this] { UpdateCommandUI(); }); });
            } else {
                QAction* action = Action(item.id);
                action->setText(FromLocal(item.text));
                // Only the starting state: the next UpdateCommandUI sets enabled from the route.
                if (item.flags & MF_GRAYED)
                    action->setEnabled(false);
                menu->addAction(action);
                // The popup that holds Cascade is the Window menu, which gets the window list
                // appended each time it opens.
                windowMenu |= item.id == ID_WINDOW_CASCADE;
            }
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu, windowMenu] {
            AfxGuard([&] {
                UpdateCommandUI();
                if (windowMenu)
                    FillWindowMenu(menu);
            });
        });
        popups.push_back(menu);
    }
    return popups;
}

// The menus belong to the frame, so clearing the bar only removes them from it, and the cached
// menus are reused the next time.
void CMDIFrameWnd::ShowMenu(UINT nIDResource) {
    if (m_nCurrentMenu == nIDResource)
        return;
    const std::vector<QMenu*>& popups = Menu(nIDResource);
    menuBar()->clear();
    for (QMenu* menu : popups)
        menuBar()->addMenu(menu);
    m_nCurrentMenu = nIDResource;
}

// The previous list, separator included, is removed and deleted first, so opening the menu again
// does not add a second copy.
void CMDIFrameWnd::FillWindowMenu(QMenu* menu) {
    for (QAction* a : m_windowListActions) {
        menu->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const std::vector<CMDIChildWnd*> frames = ChildFrames();
    if (frames.empty())
        return;
    m_windowListActions.push_back(menu->addSeparator());
    CMDIChildWnd* active = MDIGetActive();
    int n = 1;
    // Only visible frames are numbered: with frames A, B (hidden) and C, the list reads "&1 A" and
    // "&2 C".
    for (CMDIChildWnd* frame : frames) {
        if (!frame->isVisible())
            continue;
        QString title = frame->windowTitle();
        // A doubled ampersand shows as a literal "&" rather than marking a mnemonic.
        title.replace('&', "&&");
        QAction* a = menu->addAction(QString("&%1 %2").arg(n++).arg(title));
        a->setCheckable(true);
        a->setChecked(frame == active);
        connect(a, &QAction::triggered, this, [this, frame] {
            AfxGuard([this, frame] {
                // The frame is activated only while it is still a listed child, so choosing an
                // item whose window has gone in the meantime does nothing.
                for (CMDIChildWnd* f : ChildFrames()) {
                    if (f == frame)
                        f->ActivateFrame();
                }
            });
        });
        m_windowListActions.push_back(a);
    }
}

void CMDIFrameWnd::UpdateCommandUI() {
    for (auto& [id, action] : m_actions) {
        const CCmdUI ui = QueryCommand(id);
        action->setEnabled(ui.m_bEnabled);
        action->setVisible(ui.m_bVisible);
        // A negative check means the route set none, and the action keeps its checkable state;
        // text is replaced only when the route gives some.
        if (ui.m_nCheck >= 0) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
        if (!ui.m_text.IsEmpty())
            action->setText(FromLocal(ui.m_text));
    }
    if (m_pRecentPlaceholder) {
        QAction* first = FindAction(ID_FILE_MRU_FILE1);
        // The placeholder shows while the first recent-file item is missing or hidden, that is,
        // while the list is empty.
        m_pRecentPlaceholder->setVisible(!first || !first->isVisible());
    }
}

void CMDIFrameWnd::OnActivateChild() {
    CMDIChildWnd* active = MDIGetActive();
    // The frame's own menu is used unless the active child has a document with a template.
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

QString CMDIFrameWnd::FrameTitle() const {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    // For example, a frame titled "Editor" with "a.txt" active shows "Editor - a.txt", or "Editor
    // - [a.txt]" while the child is maximised.
    if (!(m_dwStyle & FWS_ADDTOTITLE) || !doc)
        return m_strTitle;
    const QString name = FromLocal(doc->GetTitle());
    // A maximised child has no title bar of its own: its name shows in brackets.
    return active->isMaximized() ? m_strTitle + " - [" + name + "]" : m_strTitle + " - " + name;
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
    const QString title = FrameTitle();
    // The comparison also stops a loop: setting the title raises WindowTitleChange, which calls
    // this again.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMDIFrameWnd::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt names a maximised child in the title itself, and puts back what it found when the child
    // is restored; the frame keeps its own title instead.
    if (event->type() == QEvent::WindowTitleChange && m_pMdiArea)
        OnUpdateFrameTitle();
}

void CMDIFrameWnd::SetMessageText(const QString& text) {
    // Pane 0 is the message pane; without a status bar the text goes nowhere.
    if (m_pStatusBar)
        m_pStatusBar->SetPaneText(0, text);
}

void CMDIFrameWnd::ShowMessageBriefly(const QString& text, int milliseconds) {
    SetMessageText(text);
    // The idle text comes back unless something else has been shown meanwhile.
    QTimer::singleShot(milliseconds, this, [this, text] {
        if (m_pStatusBar && m_pStatusBar->GetPaneText(0) == text)
            SetMessageText(FromLocal(AfxLoadString(AFX_IDS_IDLEMESSAGE)));
    });
}

bool CMDIFrameWnd::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // The message pane shows a highlighted item's prompt, else the idle text.
        QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            tip = FromLocal(AfxLoadString(AFX_IDS_IDLEMESSAGE));
        SetMessageText(tip);
        // Every status-tip event stops here and never reaches QMainWindow.
        return true;
    }
    return QMainWindow::event(event);
}

void CMDIFrameWnd::keyPressEvent(QKeyEvent* event) {
    // Ctrl+F4 closes the active child window, the key of a child window's Close item. Each
    // child's own menu lists it as a shortcut, but under X11 the key does not reach that
    // shortcut; it arrives here as a key that no window below used.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::ControlModifier) {
        if (CMDIChildWnd* child = MDIGetActive())
            child->close();
        // The key is used up even when there is no child to close.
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
    // The frame's own table comes first, then the base class's handling.
    return DispatchCommand(this, kFrameCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}

void CMDIFrameWnd::OnWindowCascade() {
    // The stack from the bottom up, the active window last, so that it ends on top.
    CMDIChildWnd* active = MDIGetActive();
    std::vector<CMDIChildWnd*> stack;
    // Hidden and minimised windows stay where they are, and so do those without a view.
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::StackingOrder)) {
        auto* child = dynamic_cast<CMDIChildWnd*>(w);
        if (child && child != active && child->GetActiveView() && child->isVisible() &&
            !child->isMinimized()) {
            stack.push_back(child);
        }
    }
    if (active && !active->isMinimized())
        stack.push_back(active);
    if (stack.empty())
        return;
    for (CMDIChildWnd* child : stack) {
        // A maximised window is restored first, so the geometry set below applies to its normal
        // size.
        if (child->isMaximized())
            child->showNormal();
    }
    const std::vector<QRect> rects =
        CascadeRects(m_pMdiArea->viewport()->size(), static_cast<int>(stack.size()),
                     TitleBarHeight(stack.back()));
    for (std::size_t i = 0; i < stack.size(); ++i) {
        stack[i]->setGeometry(rects[i]);
        stack[i]->raise();
    }
    // Raising each window in turn leaves the active one on top; this makes it the current window
    // as well.
    if (active)
        m_pMdiArea->setActiveSubWindow(active);
}
void CMDIFrameWnd::OnWindowTile() {
    m_pMdiArea->tileSubWindows();
}

void CMDIFrameWnd::OnWindowArrange() {
    // Minimised windows line up along the bottom edge of the client area.
    int x = 0;
    for (CMDIChildWnd* frame : ChildFrames()) {
        if (!frame->isMinimized())
            continue;
        frame->move(x, m_pMdiArea->viewport()->height() - frame->height());
        x += frame->width();
    }
}

void CMDIFrameWnd::OnViewToolBar() {
    if (m_pToolBar)
        m_pToolBar->setVisible(!m_pToolBar->isVisible());
}
// Disabled while the frame has no toolbar; the check follows the bar's visibility.
void CMDIFrameWnd::OnUpdateViewToolBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pToolBar != nullptr);
    pCmdUI->SetCheck(m_pToolBar && m_pToolBar->isVisible() ? 1 : 0);
}
void CMDIFrameWnd::OnViewStatusBar() {
    if (m_pStatusBar)
        m_pStatusBar->setVisible(!m_pStatusBar->isVisible());
}
// Disabled while the frame has no status bar; the check follows the bar's visibility.
void CMDIFrameWnd::OnUpdateViewStatusBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pStatusBar != nullptr);
    pCmdUI->SetCheck(m_pStatusBar && m_pStatusBar->isVisible() ? 1 : 0);
}

void CMDIFrameWnd::OnHelpFinder() {
    AfxGetApp()->ShowHelp();
}
void CMDIFrameWnd::OnContextHelp() {
    // The help-mode message goes to the status bar before help is shown.
    SetMessageText(FromLocal(AfxLoadString(AFX_IDS_HELPMODEMESSAGE)));
    AfxGetApp()->ShowHelp();
}

// ---- CMDIChildWnd -----------------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() {
    // The view's OnDestroy runs under a guard here, so a throw does not leave the destructor.
    AfxGuard([this] { DestroyView(); });
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    // The main frame is recorded first; every later call on it and the title updates depend on it.
    m_pMDIFrame = pParentWnd;
    CREATESTRUCT cs;
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
        return FALSE;
    setWindowIcon(AfxLoadIcon(nIDResource));
    // Added to the area but hidden until ActivateFrame places and shows it.
    pParentWnd->MdiArea()->addSubWindow(this);
    hide();
    // On a FALSE return here the subwindow stays in the area without a view, and ChildFrames skips
    // it.
    if (!pContext || !pContext->m_pNewViewClass)
        return FALSE;
    m_pView = pContext->m_pNewViewClass->CreateObject();
    if (!m_pView)
        return FALSE;
    // The view becomes the subwindow's widget before its Create runs.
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
        // The loop keeps the last match in creation order, the newest window shown normally. In an
        // 800×600 area the size is 600×450: a previous window at (20, 20) with step 24 gives (44,
        // 44), which fits; one at (140, 140) gives (164, 164), where 164 + 450 > 600, so the
        // window goes to (0, 0).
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
    // Menu, title and commands are brought in line with this child.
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
    // Leaving the area first keeps the window out of the window list and the command route.
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    // The frame may be on the stack (its close box): it goes from the event loop.
    deleteLater();
    // Called after removal, so once the last child has gone, the frame's own menu and title
    // return.
    if (m_pMDIFrame)
        m_pMDIFrame->OnActivateChild();
    if (failure)
        std::rethrow_exception(failure);
}

void CMDIChildWnd::OnFileClose() {
    CDocument* doc = GetActiveDocument();
    // A document with a template is closed through its template; otherwise only this window goes.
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
    // Qt's own close is refused; the window goes through OnFileClose instead, and so through the
    // template or DestroyWindow.
    event->ignore();
    AfxGuard([this] { OnFileClose(); });
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    // A child without a document keeps its title, but the main frame's title is still updated.
    if (CDocument* doc = GetActiveDocument())
        setWindowTitle(FromLocal(doc->GetTitle()));
    if (m_pMDIFrame)
        m_pMDIFrame->OnUpdateFrameTitle();
}

bool CMDIChildWnd::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    // Only File Close is handled here; the base class gets every other id.
    return DispatchCommand(this, kChildCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}
