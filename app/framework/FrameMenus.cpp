// The main frame's menus, built from the menu resources: one set of popups per resource, the
// recent files in place of their placeholder, and the list of open windows in the Window popup.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/framework/DocTemplate.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/Resource.h"
#include "app/framework/WinApp.h"

void CMDIFrameWnd::CreateTemplateMenus() {
    // Built before any document window shows them, so that their commands have actions (and
    // keys) from the start.
    if (CWinApp* app = AfxGetApp()) {
        for (const auto& tmpl : app->DocTemplates())
            Menu(tmpl->GetResourceId());
    }
}

// Menus are built once per resource id and then served from m_menus.
const std::vector<QMenu*>& CMDIFrameWnd::Menu(UINT nIDResource) {
    auto found = m_menus.find(nIDResource);
    if (found != m_menus.end())
        return found->second;
    // Inserted before building, so an id without a menu resource stays cached as an empty list.
    std::vector<QMenu*>& popups = m_menus[nIDResource];
    const MenuResource* res = AfxFindMenu(nIDResource);
    if (!res)
        return popups;
    CWinApp* app = AfxGetApp();
    for (const MenuPopup& popup : res->popups) {
        // Parented to the frame, the menu survives menuBar()->clear() in ShowMenu and is reused at
        // the next switch.
        auto* menu = new QMenu(FromLocal(popup.text), this);
        bool windowMenu = false;
        for (const MenuItem& item : popup.items) {
            if (!item.text) {
                menu->addSeparator();
            } else if (item.id == ID_FILE_MRU_FILE1) {
                // The recent files take the placeholder's place; it shows while the list is empty.
                if (!m_pRecentPlaceholder) {
                    // One placeholder action is shared by every popup that holds the recent-file
                    // item.
                    m_pRecentPlaceholder = new QAction(FromLocal(item.text), this);
                    m_pRecentPlaceholder->setEnabled(false);
                    m_pRecentPlaceholder->setStatusTip(PromptPart(item.id, false));
                }
                menu->addAction(m_pRecentPlaceholder);
                // One action per slot from ID_FILE_MRU_FILE1 on: a limit of four adds four
                // actions.
                const int count = app ? app->MaxRecentFiles() : 0;
                for (int i = 0; i < count; ++i)
                    menu->addAction(Action(ID_FILE_MRU_FILE1 + i));
            } else if (!item.submenu.empty()) {
                // A submenu's items are one group of choices, one of them checked.
                QMenu* submenu = menu->addMenu(FromLocal(item.text));
                // A QActionGroup is exclusive by default, so checking one item unchecks the rest.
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
                if (item.flags & MF_GRAYED)
                    action->setEnabled(false);
                menu->addAction(action);
                // The popup holding the cascade command is taken to be the Window menu.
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

void CMDIFrameWnd::ShowMenu(UINT nIDResource) {
    if (m_nCurrentMenu == nIDResource)
        return;
    const std::vector<QMenu*>& popups = Menu(nIDResource);
    menuBar()->clear();
    for (QMenu* menu : popups)
        menuBar()->addMenu(menu);
    m_nCurrentMenu = nIDResource;
}

void CMDIFrameWnd::FillWindowMenu(QMenu* menu) {
    // The window list is rebuilt at each opening, so it follows the frames open now.
    for (QAction* a : m_windowListActions) {
        menu->removeAction(a);
        delete a;
    }
    m_windowListActions.clear();
    const std::vector<CMDIChildWnd*> frames = ChildFrames();
    if (frames.empty())
        return;
    // The separator is recorded too, so the next rebuild removes it.
    m_windowListActions.push_back(menu->addSeparator());
    CMDIChildWnd* active = MDIGetActive();
    int n = 1;
    for (CMDIChildWnd* frame : frames) {
        // Hidden frames are skipped, so numbering counts only visible windows.
        if (!frame->isVisible())
            continue;
        QString title = frame->windowTitle();
        // Doubled so a title such as "A&B" shows its ampersand instead of making a mnemonic.
        title.replace('&', "&&");
        QAction* a = menu->addAction(QString("&%1 %2").arg(n++).arg(title));
        a->setCheckable(true);
        a->setChecked(frame == active);
        connect(a, &QAction::triggered, this, [this, frame] {
            AfxGuard([this, frame] {
                // The frame may have been destroyed after the menu was filled, so it is looked up
                // among the current frames first.
                for (CMDIChildWnd* f : ChildFrames()) {
                    if (f == frame)
                        f->ActivateFrame();
                }
            });
        });
        m_windowListActions.push_back(a);
    }
}
