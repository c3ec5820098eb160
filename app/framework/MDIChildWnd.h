// The MDI child frame on QMdiSubWindow: one document's window inside the main frame's MDI client,
// holding that document's view.
#pragma once

#include <QMdiSubWindow>

#include "app/framework/CmdTarget.h"
#include "app/framework/View.h"

class CMDIFrameWnd;
struct CCreateContext;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
  public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Creates the frame hidden in the main frame's MDI client, with the template's icon, and
    // its view from the creation context. FALSE when anything fails.
    BOOL LoadFrame(UINT nIDResource, CMDIFrameWnd* pParentWnd, CCreateContext* pContext);
    // Shows and activates the frame.
    void ActivateFrame();
    // Destroys the view's window and the view, then the frame (from the event loop). A frame
    // with a document is closed through its template's CloseDocument, which calls this.
    void DestroyWindow();

    CView* GetActiveView() const { return m_pView; }
    CDocument* GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }
    void OnUpdateFrameTitle();
    // Close and the close box: the document goes with its windows.
    void OnFileClose();

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void DestroyView();

    CView* m_pView = nullptr;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};
