/*
 * Keeps a document and its views linked and gives the default way of opening a file. AddView and
 * RemoveView change the view list and each view's back-pointer together, and the destructor clears
 * the back-pointers of views still attached. SetTitle passes the new title to the frames of the
 * attached views.
 */
#include "app/framework/Document.h"

#include <algorithm>
#include <filesystem>

#include "app/framework/MDIChildWnd.h"
#include "app/framework/View.h"
#include "app/framework/WinApp.h"
#include "platform/MessageBox.h"
#include "platform/StdioFile.h"

CDocument::~CDocument() {
    // A view still attached must not point to a document that is gone.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnNewDocument() {
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    CString cause;
    const int fd = OpenForReading(lpszPathName, &cause);
    if (fd < 0) {
        CString text;
        text.Format("Cannot open the document \"%s\".\n%s.", lpszPathName, cause.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The descriptor is closed before Serialize, which gets an empty archive.
    const bool empty = FileSize(fd) == 0;
    CloseDescriptor(fd);
    if (!empty) {
        CArchive ar;
        Serialize(ar);
    }
    return TRUE;
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameTitles();
}

void CDocument::SetPathName(LPCTSTR lpszPathName) {
    m_strPathName = lpszPathName;
    // "docs/plan.txt" gives the title "plan.txt".
    SetTitle(std::filesystem::path(lpszPathName).filename().string().c_str());
    AfxGetApp()->AddToRecentFileList(lpszPathName);
}

bool CDocument::IsSameFile(LPCTSTR lpszPathName) const {
    // An untitled document has no path, so it matches no file.
    if (m_strPathName.IsEmpty())
        return false;
    if (m_strPathName == lpszPathName)
        return true;
    // The file system decides: two spellings of one file (a link, a folder mounted without
    // letter case) name the same file.
    std::error_code ec;
    // The error_code form returns false for a missing file instead of throwing.
    return std::filesystem::equivalent(m_strPathName.GetString(), lpszPathName, ec);
}

void CDocument::AddView(CView* pView) {
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateFrameTitles() {
    for (CView* view : m_views) {
        if (CMDIChildWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle();
    }
}
