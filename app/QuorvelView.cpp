#include "app/QuorvelView.h"

#include <iterator>

#include "app/Dia_Parameters.h"
#include "app/Resource.h"
#include "diagram/Diagram.h"

namespace {

const CommandEntry<CQuorvelView> kCommands[] = {
    {ID_PARAMETERS, &CQuorvelView::OnParameters},
    {ID_ENCODING_AUTO, ID_ENCODING_LAST, &CQuorvelView::OnTextEncoding,
     &CQuorvelView::OnUpdateTextEncoding},
};
static_assert(ID_ENCODING_LAST - ID_ENCODING_FIRST + 1 == std::size(kTextEncodings));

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

void CQuorvelView::OnTextEncoding(UINT nID) {
    if (nID == ID_ENCODING_AUTO) {
        m_pDiagram->SetTextEncoding(true);
    } else {
        m_pDiagram->SetTextEncoding(false, kTextEncodings[nID - ID_ENCODING_FIRST]);
    }
    // A text of the old encoding may reach beyond the frame, where a pass paints nothing: the
    // window starts white, as when it is first drawn.
    EnsureBackingImage().fill(Qt::white);
    CDC* pDC = GetDC();
    try {
        m_pDiagram->Draw(pDC);
    } catch (...) {
        ReleaseDC(pDC);  // the failure is reported by the command's caller
        throw;
    }
    ReleaseDC(pDC);
}

void CQuorvelView::OnUpdateTextEncoding(CCmdUI* pCmdUI) {
    const CDiagram& d = *m_pDiagram;
    const bool chosen =
        pCmdUI->m_nID == ID_ENCODING_AUTO
            ? d.m_bAutoEncoding
            : !d.m_bAutoEncoding &&
                  kTextEncodings[pCmdUI->m_nID - ID_ENCODING_FIRST] == d.m_textEncoding;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(chosen ? 1 : 0);
}

bool CQuorvelView::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CView::OnCmdMsg(nID, pCmdUI);
}
