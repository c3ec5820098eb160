#include "app/QuorvelView.h"

#include "app/Dia_Parameters.h"
#include "app/Resource.h"
#include "diagram/Diagram.h"

namespace {

const CommandEntry<CQuorvelView> kCommands[] = {
    {ID_PARAMETERS, &CQuorvelView::OnParameters},
};

}  // namespace

CQuorvelView::CQuorvelView() = default;

CQuorvelView::~CQuorvelView() = default;

BOOL CQuorvelView::PreCreateWindow(CREATESTRUCT& cs) {
    return CView::PreCreateWindow(cs);
}

void CQuorvelView::OnDraw(CDC* pDC) {
    if (GetDocument())
        m_pDiagram->Draw(pDC);
}

BOOL CQuorvelView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}
void CQuorvelView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CQuorvelView::OnEndPrinting(CDC*, CPrintInfo*) {}

int CQuorvelView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pDiagram = std::make_unique<CDiagram>(this);
    GetDocument()->m_pDiagram = m_pDiagram.get();
    m_pWindowDC = GetDC();
    GetDocument()->m_pViewDC = m_pWindowDC;
    return 0;
}

void CQuorvelView::OnDestroy() {
    if (m_pWindowDC)
        ReleaseDC(std::exchange(m_pWindowDC, nullptr));
    CView::OnDestroy();
}

void CQuorvelView::OnParameters() {
    CDia_Parameters dlg;
    dlg.m_pDiagram = m_pDiagram.get();
    dlg.DoModal();
    // The picture is drawn again at once, into the kept image; the paint that follows only
    // shows it.
    CDC* pDC = GetDC();
    try {
        m_pDiagram->Draw(pDC);
    } catch (...) {
        // The failure is reported by the command's caller; the half-drawn picture is drawn again
        // at the next paint.
        ReleaseDC(pDC);
        InvalidatePicture();
        throw;
    }
    ReleaseDC(pDC);
}

bool CQuorvelView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CView::OnCmdMsg(nID, pCmdUI);
}
