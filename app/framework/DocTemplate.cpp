/*
 * Creates, opens and closes the documents of one template, each in its own MDI child frame with
 * one view. OpenDocumentFile drives the sequence: CreateNewDocument adds the document to the owned
 * list, CreateNewFrame loads a frame whose context names that document and the view class, the
 * document is then initialised or read, and only after success are the path set, the view
 * initialised and the frame shown. Every failure on the way goes through CloseDocument, which
 * destroys the frames before the document leaves the list. Exceptions thrown while closing are
 * held and rethrown once the closing is done.
 */
#include "app/framework/DocTemplate.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cstring>
#include <new>

#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/Resource.h"
#include "app/framework/View.h"
#include "app/framework/WinApp.h"
#include "platform/MessageBox.h"

namespace {

// Shows the wait cursor while it lives.
class CWaitCursor {
  public:
    // Qt keeps override cursors on a stack, so each wait cursor pops only what it pushed.
    CWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The message of an open that ended in an exception: the file, and why.
CString OpenFailureText(LPCTSTR lpszPathName, std::exception_ptr error) noexcept {
    // Any failure while building the text, such as an allocation in Format, yields an empty
    // string, so noexcept holds.
    try {
        CString cause;
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            cause = "There is not enough memory to open it.";
        } catch (...) {
            cause = AfxExceptionText(std::current_exception());
        }
        CString text;
        // For "a.txt" and bad_alloc this gives two lines: the "Cannot open" line naming a.txt,
        // then "There is not enough memory to open it."
        text.Format("Cannot open the document \"%s\".\n%s", lpszPathName, cause.GetString());
        return text;
    } catch (...) {
        return CString();
    }
}

}  // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass<CDocument>* pDocClass,
                                     const CRuntimeClass<CMDIChildWnd>* pFrameClass,
                                     const CRuntimeClass<CView>* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // CloseAllDocuments can rethrow a view's failure; AfxGuard reports it instead of letting it
    // leave the destructor.
    AfxGuard([this] { CloseAllDocuments(); });
}

CDocument* CMultiDocTemplate::CreateNewDocument() {
    // Held in a unique_ptr so the object is deleted if push_back throws.
    std::unique_ptr<CDocument> doc(m_pDocClass->CreateObject());
    if (!doc)
        return nullptr;
    doc->m_pDocTemplate = this;
    m_docList.push_back(std::move(doc));
    return m_docList.back().get();
}

void CMultiDocTemplate::CloseDocument(CDocument* pDoc) {
    // The frames go first: each destroys its view's window, then the view, whose destructor
    // detaches it from the document. Whatever a view throws on its way, every frame and the
    // document go; the failure is passed on after.
    std::exception_ptr failure;
    // The first view is read again on each pass; a view without a frame is removed by hand so the
    // loop still ends. When several frames throw, only the last failure is kept.
    while (CView* view = pDoc->GetFirstView()) {
        CMDIChildWnd* frame = view->GetParentFrame();
        if (!frame) {
            pDoc->RemoveView(view);
            continue;
        }
        try {
            frame->DestroyWindow();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    auto it = std::find_if(m_docList.begin(), m_docList.end(),
                           [pDoc](const auto& doc) { return doc.get() == pDoc; });
    if (it != m_docList.end()) {
        // Moved out first, the document is destroyed at the end of the block, after it has left
        // the list; a pointer not in the list is not deleted here.
        std::unique_ptr<CDocument> doc = std::move(*it);
        m_docList.erase(it);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CMultiDocTemplate::CloseAllDocuments() {
    std::exception_ptr failure;
    // CloseDocument removes the front document even when it throws, so the loop always moves on.
    while (!m_docList.empty()) {
        try {
            CloseDocument(m_docList.front().get());
        } catch (...) {
            failure = std::current_exception();  // the document is gone all the same
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* pDoc) {
    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;

    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    if (!mainFrame)
        return nullptr;
    CMDIChildWnd* frame = m_pFrameClass->CreateObject();
    if (!frame)
        return nullptr;
    bool loaded = false;
    try {
        loaded = frame->LoadFrame(m_nIDResource, mainFrame, &context);
    } catch (...) {
        // A frame that threw while loading is destroyed before the exception reaches
        // OpenDocumentFile.
        frame->DestroyWindow();
        throw;
    }
    if (!loaded) {
        frame->DestroyWindow();
        return nullptr;
    }
    return frame;
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName) {
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox("Failed to create empty document.");
        return nullptr;
    }
    CMDIChildWnd* frame = nullptr;
    bool opened = false;
    std::exception_ptr error;
    try {
        frame = CreateNewFrame(doc);
        if (frame && !lpszPathName) {
            SetDefaultTitle(doc);
            opened = doc->OnNewDocument();
        } else if (frame) {
            CWaitCursor wait;
            opened = doc->OnOpenDocument(lpszPathName);
        }
    } catch (...) {
        error = std::current_exception();
    }
    // A new document's exception goes back to the caller; with a path it is reported here. A FALSE
    // from OnOpenDocument adds no box, since the document has reported it.
    if (!opened) {
        CloseDocument(doc);
        if (error && !lpszPathName)
            std::rethrow_exception(error);
        // The document did not say what went wrong: the failure is reported here, after the
        // new window has gone.
        if (error)
            AfxMessageBox(OpenFailureText(lpszPathName, error), MB_OK | MB_ICONEXCLAMATION);
        else if (!frame)
            AfxMessageBox("Failed to create empty document.");
        return nullptr;
    }
    // Set only after success, so a failed open never enters the recent-file list.
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    if (CView* view = frame->GetActiveView())
        view->OnInitialUpdate();
    frame->ActivateFrame();
    return doc;
}

CDocument* CMultiDocTemplate::FindOpenDocument(LPCTSTR lpszPathName) const {
    for (const auto& doc : m_docList) {
        if (doc->IsSameFile(lpszPathName))
            return doc.get();
    }
    return nullptr;
}

// With the string "Doc\nSketch\n…" the titles are Sketch1, Sketch2 and so on; without a second
// field, Untitled1.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDoc) {
    // The document name is the second field of the template string.
    CString title;
    if (const char* text = AfxLoadString(m_nIDResource)) {
        const char* name = std::strchr(text, '\n');
        if (name) {
            ++name;
            const char* end = std::strchr(name, '\n');
            // With no later newline the name runs to the end of the string.
            title = CString(name, static_cast<int>(end ? end - name : std::strlen(name)));
        }
    }
    if (title.IsEmpty())
        title = "Untitled";
    CString numbered;
    numbered.Format("%s%d", title.GetString(), ++m_nUntitledCount);
    pDoc->SetTitle(numbered);
}
