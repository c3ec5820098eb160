// The main frame's command UI: the route a command takes, one action per command with its status
// tip, tooltip and keys, the enabled and checked state the route gives every action, and the
// message pane that shows a highlighted item's prompt.
#include <QAction>
#include <QKeySequence>
#include <QStatusTipEvent>
#include <QTimer>

#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/Resource.h"
#include "app/framework/StatusBar.h"
#include "app/framework/WinApp.h"

namespace {

// Letters and digits pass through unchanged, because Qt's key codes for them equal their character
// codes. F1 to F24 map by offset, so VK_F6 gives Qt::Key_F6. Any other key not in the switch gives
// 0.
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
        case VK_HOME:
            return Qt::Key_Home;
        case VK_END:
            return Qt::Key_End;
        case VK_ADD:
            return Qt::Key_Plus;
        case VK_SUBTRACT:
            return Qt::Key_Minus;
        case VK_OEM_PLUS:
            return Qt::Key_Equal;
        default:
            return 0;
    }
}

}  // namespace

// The key code and the Qt modifier bits combine into one int; FVIRTKEY is not read. Ctrl with '0'
// from kAccel128 becomes Ctrl+0.
QKeySequence AfxAcceleratorKey(const AccelEntry& e) {
    int modifiers = 0;
    if (e.fVirt & FCONTROL)
        modifiers |= Qt::CTRL;
    if (e.fVirt & FSHIFT)
        modifiers |= Qt::SHIFT;
    if (e.fVirt & FALT)
        modifiers |= Qt::ALT;
    return QKeySequence(QtKey(e.key) | modifiers);
}

// Before the first newline is the status tip and after it the tooltip. With no newline, the whole
// string is the tip and the tooltip is empty.
QString CMDIFrameWnd::PromptPart(UINT nID, bool tooltip) {
    const QString prompt = FromLocal(AfxLoadString(nID));
    const qsizetype newline = prompt.indexOf('\n');
    if (newline < 0)
        return tooltip ? QString() : prompt;
    return tooltip ? prompt.mid(newline + 1) : prompt.left(newline);
}

// Earlier entries get the first chance at a command. With no active child the first three are
// null, so only the frame and the application are asked.
std::array<CCmdTarget*, 5> CMDIFrameWnd::CommandRoute() const {
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return {view, doc, child, const_cast<CMDIFrameWnd*>(this), AfxGetApp()};
}

// The first target that answers fills in the state; if none answers, the command is reported
// disabled.
CCmdUI CMDIFrameWnd::QueryCommand(UINT nID) const {
    CCmdUI ui(nID);
    for (CCmdTarget* target : CommandRoute()) {
        if (target && target->OnCmdMsg(nID, &ui))
            return ui;
    }
    ui.Enable(FALSE);
    return ui;
}

// A command the route reports as disabled does nothing, so a shortcut for a greyed item is
// ignored. Afterwards every action's state is refreshed.
void CMDIFrameWnd::OnCommand(UINT nID) {
    AfxGuard([this, nID] {
        if (!QueryCommand(nID).m_bEnabled)
            return;
        for (CCmdTarget* target : CommandRoute()) {
            if (target && target->OnCmdMsg(nID, nullptr))
                break;
        }
    });
    AfxGuard([this] { UpdateCommandUI(); });
}

QAction* CMDIFrameWnd::FindAction(UINT nID) const {
    auto it = m_actions.find(nID);
    return it == m_actions.end() ? nullptr : it->second;
}

// An action is created once per id and kept in m_actions. Its shortcuts are every accelerator
// entry that names the id.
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
    if (const AccelTable* table = AfxFindAccelerators(m_nIDResource)) {
        for (const AccelEntry& e : table->entries) {
            if (e.cmd == nID)
                keys.push_back(AfxAcceleratorKey(e));
        }
    }
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, nID] { OnCommand(nID); });
    addAction(action);  // keys work whatever menu is on show
    m_actions.emplace(nID, action);
    return action;
}

void CMDIFrameWnd::CreateKeyActions() {
    // Keys with no menu item or button still need their command's action.
    if (const AccelTable* table = AfxFindAccelerators(m_nIDResource)) {
        for (const AccelEntry& e : table->entries)
            Action(e.cmd);
    }
}

// A negative m_nCheck means no check state was given; once an action is made checkable it stays
// checkable. The text changes only when a handler supplies some.
void CMDIFrameWnd::UpdateCommandUI() {
    for (auto& [id, action] : m_actions) {
        const CCmdUI ui = QueryCommand(id);
        action->setEnabled(ui.m_bEnabled);
        action->setVisible(ui.m_bVisible);
        if (ui.m_nCheck >= 0) {
            action->setCheckable(true);
            action->setChecked(ui.m_nCheck != 0);
        }
        if (!ui.m_text.IsEmpty())
            action->setText(FromLocal(ui.m_text));
    }
    if (m_pRecentPlaceholder) {
        QAction* first = FindAction(ID_FILE_MRU_FILE1);
        m_pRecentPlaceholder->setVisible(!first || !first->isVisible());
    }
}

void CMDIFrameWnd::SetMessageText(const QString& text) {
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

// Returning true keeps QMainWindow from handling the tip itself.
bool CMDIFrameWnd::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // The message pane shows a highlighted item's prompt, else the idle text.
        QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            tip = FromLocal(AfxLoadString(AFX_IDS_IDLEMESSAGE));
        SetMessageText(tip);
        return true;
    }
    return QMainWindow::event(event);
}
