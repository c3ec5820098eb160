/*
 * Creates a Qt tool bar on the MDI frame and fills it from a toolbar resource. Button faces are
 * cut left to right from the bitmap with the same id. CreateEx must run before LoadToolBar,
 * because each button is one of the frame's actions and m_pFrame stays null until then. m_buttons
 * records every resource entry in order, separators included, so GetItemID's indices match the
 * resource's button list.
 */
#include "app/framework/ToolBar.h"

#include <QAction>
#include <QPixmap>

#include "app/framework/MDIFrame.h"
#include "app/framework/Resource.h"
#include "app/framework/ResourceImages.h"

CToolBar::CToolBar() = default;

BOOL CToolBar::CreateEx(CMDIFrameWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd)
        return FALSE;
    m_pFrame = pParentWnd;
    setParent(pParentWnd);
    setWindowTitle(QString::fromLocal8Bit(AfxLoadString(AFX_IDS_APP_TITLE)));
    // Qt's tool buttons are flat already (raised under the mouse).
    setMovable((dwStyle & CBRS_GRIPPER) != 0);
    setFloatable(true);
    setAllowedAreas(Qt::TopToolBarArea);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // This only sets the size the icons are shown at; the faces themselves are cut at the
    // resource's buttonWidth by buttonHeight.
    setIconSize(QSize(16, 15));
    // Tooltips and the status-bar prompts come from the actions.
    pParentWnd->m_pToolBar = this;
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    const ToolBarResource* res = AfxFindToolBar(nIDResource);
    const Bitmap16* bitmap = AfxFindBitmap(nIDResource);
    if (!res || !bitmap || !m_pFrame)
        return FALSE;
    // With keyTransparent set, light-grey pixels (digit 7) become transparent, so the button's own
    // face shows through them.
    const QImage strip = ImageFromBitmap(*bitmap, true);
    // Counts faces only: separators take no slot in the strip, so the nth non-separator button
    // gets the nth face. For example, buttons {NEW, SEP, OPEN} with 16-wide faces cut OPEN from x
    // = 16.
    int image = 0;
    for (UINT id : res->buttons) {
        if (id == ID_SEPARATOR) {
            addSeparator();
            m_buttons.push_back(id);
            continue;
        }
        // The action belongs to the frame, so the icon set below shows wherever else that same
        // action is used.
        QAction* action = m_pFrame->Action(id);
        const QImage face =
            strip.copy(image * res->buttonWidth, 0, res->buttonWidth, res->buttonHeight);
        action->setIcon(QIcon(QPixmap::fromImage(face)));
        addAction(action);
        m_buttons.push_back(id);
        ++image;
    }
    return TRUE;
}

// Replaces the areas set in CreateEx. With no CBRS_ALIGN bits the bar may dock nowhere, but it can
// still float.
void CToolBar::EnableDocking(DWORD dwDockStyle) {
    Qt::ToolBarAreas areas;
    if (dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    setAllowedAreas(areas);
    setFloatable(true);
}

UINT CToolBar::GetItemID(int nIndex) const {
    // Returns 0 for an out-of-range index, which is the same value as ID_SEPARATOR.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<std::size_t>(nIndex)] : 0;
}
