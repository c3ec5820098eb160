// CQuorvelView: the window of one diagram. It owns the diagram and the device context it takes
// from its window at creation.
#pragma once

#include <memory>

#include "app/QuorvelDoc.h"
#include "app/framework/View.h"

class CDiagram;

class CQuorvelView : public CView {
  public:
    static constexpr const char* kClassName = "CQuorvelView";

    CQuorvelView();
    ~CQuorvelView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnParameters();
    // View > Text Encoding: draws the diagram again in the chosen encoding, or in the one found
    // in the file (Automatic).
    void OnTextEncoding(UINT nID);
    void OnUpdateTextEncoding(CCmdUI* pCmdUI);

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    CQuorvelDoc* GetDocument() const { return static_cast<CQuorvelDoc*>(m_pDocument); }

    std::unique_ptr<CDiagram> m_pDiagram;

  private:
    CDC* m_pWindowDC = nullptr;
};
