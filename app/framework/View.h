// CView: a document's window. It keeps its picture in a backing image the size of its client
// area: the window's device context draws on that image and a repaint puts the image on screen,
// so the diagram can draw outside paint events (after a load, after a dialog) and the screen shows
// the same pixels as an off-screen rendering. A paint shows the kept picture and draws the
// overlays on top of it; OnDraw runs at a paint only when the picture is out of date (the view is
// new or resized, or InvalidatePicture was called), so repaints cost a copy, not a drawing pass.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/framework/CmdTarget.h"
#include "drawing/DC.h"
#include "platform/Wnd.h"

class CDocument;
class QPainter;
class CMDIChildWnd;
class CPrintInfo;
struct CCreateContext;

struct CREATESTRUCT {
    CCreateContext* lpCreateParams = nullptr;
    DWORD style = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CView : public QWidget, public CWnd, public CCmdTarget {
  public:
    CView();
    ~CView() override;

    // Creates the window as the client of the frame: PreCreateWindow, then OnCreate. False when
    // either fails. The frame destroys the view: OnDestroy, then the view itself.
    bool Create(CMDIChildWnd* pParentFrame, CCreateContext* pContext);

    CDocument* GetDocument() const { return m_pDocument; }
    CMDIChildWnd* GetParentFrame() const { return m_pFrame; }

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Attaches the view to the document of the creation context; -1 without one.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    // The document is attached: the picture is drawn at the next paint.
    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    // Draws over the kept picture at every paint, on screen only: what follows the mouse (a
    // crosshair, a readout) without drawing the picture again. Draws nothing by default.
    virtual void OnDrawOverlay(QPainter& painter);

    // The picture no longer shows what the view holds: the next paint draws it again with
    // OnDraw. However often it is called before that paint, OnDraw runs once.
    void InvalidatePicture();

    // Printing: the command runs OnPreparePrinting (FALSE ends it), OnBeginPrinting, OnPrint for
    // the one page (OnDraw with the printer's device context) and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Shows the Print dialog on the application's printer; FALSE when it is cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    void OnFilePrint();

    // A device context of the client area, valid until ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // CWnd: the client area.
    void GetClientRect(LPRECT lpRect) const override;

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    // The backing image, sized to the client area. std::bad_alloc when it cannot be allocated.
    const QImage& BackingImage() const { return m_image; }
    QImage& EnsureBackingImage();
    // How many times the view has been painted: a drawing made after the last paint still needs
    // one.
    unsigned PaintCount() const { return m_nPaints; }

    CDocument* m_pDocument = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    CMDIChildWnd* m_pFrame = nullptr;
    QImage m_image;
    // True until OnDraw has drawn the whole picture into the image at its size. A pass that
    // fails leaves it true, so the next paint tries again.
    bool m_bPictureStale = true;
    unsigned m_nPaints = 0;
    std::vector<std::unique_ptr<CDC>> m_dcs;
    // The failures the last paint reported, of the picture and of the overlays: the same failure
    // at the next repaints is not reported again.
    CString m_strPaintFailure;
    CString m_strOverlayFailure;
};
