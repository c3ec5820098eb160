// The Window menu's arrangements of the child windows: Cascade, Tile and Arrange Icons.
#include <QMdiArea>

#include "app/framework/MDIFrame.h"
#include "app/framework/Placement.h"

void CMDIFrameWnd::OnWindowCascade() {
    // The stack from the bottom up, the active window last, so that it ends on top.
    CMDIChildWnd* active = MDIGetActive();
    std::vector<CMDIChildWnd*> stack;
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
