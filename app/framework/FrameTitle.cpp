// The main frame's title: its own, followed by the active document's name.
#include <QEvent>

#include "app/framework/Document.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/WinApp.h"

QString CMDIFrameWnd::FrameTitle() const {
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    if (!(m_dwStyle & FWS_ADDTOTITLE) || !doc)
        return m_strTitle;
    const QString name = FromLocal(doc->GetTitle());
    // A maximised child has no title bar of its own: its name shows in brackets.
    return active->isMaximized() ? m_strTitle + " - [" + name + "]" : m_strTitle + " - " + name;
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
    const QString title = FrameTitle();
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
