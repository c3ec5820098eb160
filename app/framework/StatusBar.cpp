/*
 * Builds the status bar's panes from an array of string ids. Each ID_SEPARATOR becomes a
 * stretching message label showing the idle text, and every other id becomes a greyed, sunken
 * label sized to its string. Create must run first so the frame holds the bar. SetIndicators
 * replaces all panes on each call, and pane indices follow the id array's order.
 */
#include "app/framework/StatusBar.h"

#include <QLabel>

#include "app/framework/MDIFrame.h"
#include "app/framework/Resource.h"

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CMDIFrameWnd* pParentWnd, DWORD dwStyle) {
    if (!pParentWnd)
        return FALSE;
    pParentWnd->setStatusBar(this);
    pParentWnd->m_pStatusBar = this;
    setSizeGripEnabled(true);
    setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

// The old labels are removed and deleted first, so a repeated call leaves no stale panes behind.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    for (Pane& pane : m_panes) {
        removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        auto* label = new QLabel(this);
        if (id == ID_SEPARATOR) {
            label->setText(QString::fromLocal8Bit(AfxLoadString(AFX_IDS_IDLEMESSAGE)));
            // Stretch factor 1 lets the message pane take the free width left by the indicators.
            addWidget(label, 1);
        } else {
            const char* name = AfxLoadString(id);
            // Stops with FALSE at the first id that has no string; panes made for earlier ids stay
            // in m_panes.
            if (!name)
                return FALSE;
            // The lock state of the keys is not known to the toolkit: the indicator shows its
            // name greyed.
            label->setText(QString::fromLocal8Bit(name));
            label->setEnabled(false);
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // The minimum width is the text's advance plus 8 pixels, leaving room for the sunken
            // frame.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 8);
            addPermanentWidget(label);
        }
        m_panes.push_back(Pane{id, label});
    }
    return TRUE;
}

QString CStatusBar::GetPaneText(int nIndex) const {
    // An out-of-range index gives an empty string instead of reading outside m_panes.
    if (nIndex < 0 || nIndex >= GetCount())
        return QString();
    return m_panes[static_cast<std::size_t>(nIndex)].label->text();
}

void CStatusBar::SetPaneText(int nIndex, const QString& text) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[static_cast<std::size_t>(nIndex)].label->setText(text);
}
