/*
 * Opens a file into the diagram the view handed over. The view sets m_pDiagram and m_pViewDC when
 * it is created, so opening fails while no view exists. On success the file is drawn, added to the
 * recent files, and its detected text encoding is shown briefly in the main frame. Serialize does
 * nothing.
 */
#include "app/QuorvelDoc.h"

#include "app/framework/MDIFrame.h"
#include "app/framework/WinApp.h"
#include "diagram/Diagram.h"

CQuorvelDoc::CQuorvelDoc() : m_pDiagram(nullptr), m_pViewDC(nullptr) {}

CQuorvelDoc::~CQuorvelDoc() = default;

void CQuorvelDoc::Serialize(CArchive&) {}

BOOL CQuorvelDoc::OnNewDocument() {
    return CDocument::OnNewDocument();
}

BOOL CQuorvelDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    if (!m_pDiagram || !m_pDiagram->Load(CString(lpszPathName)))
        return FALSE;
    m_pDiagram->Draw(m_pViewDC);
    AfxGetApp()->AddToRecentFileList(lpszPathName);
    if (CMDIFrameWnd* frame = AfxGetMainWnd()) {
        frame->ShowMessageBriefly(QString("Text encoding: %1 (found in the file)")
                                      .arg(EncodingLabel(m_pDiagram->m_detectedEncoding)));
    }
    return TRUE;
}
