// CToolBar: a flat, movable and floatable QToolBar whose buttons are the frame's command actions,
// pictured from the toolbar's 16-colour bitmap.
#pragma once

#include <QToolBar>
#include <vector>

#include "platform/Types.h"

class CMDIFrameWnd;

class CToolBar : public QToolBar {
  public:
    CToolBar();

    // Creates the bar on the frame, flat, with tooltips and status-bar prompts from the frame's
    // actions; WS_VISIBLE shows it and CBRS_GRIPPER lets it be moved.
    BOOL CreateEx(CMDIFrameWnd* pParentWnd, DWORD dwStyle);
    // One button per command of the toolbar resource, in order, cut from its bitmap.
    BOOL LoadToolBar(UINT nIDResource);
    // Where the bar may dock (CBRS_ALIGN_ANY: every edge); it can always float.
    void EnableDocking(DWORD dwDockStyle);

    UINT GetItemID(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_buttons.size()); }

  private:
    std::vector<UINT> m_buttons;
    CMDIFrameWnd* m_pFrame = nullptr;
};
