// CMultiDocTemplate: creates a document, its child frame and its view by dynamic creation, and
// opens or initialises the document in them. The template owns its documents; CloseDocument is
// the one way a document goes: its frames (and with them its views) first, then the document.
#pragma once

#include <memory>
#include <vector>

#include "app/framework/CmdTarget.h"
#include "app/framework/RuntimeClass.h"
#include "platform/String.h"

class CDocument;
class CMDIChildWnd;
class CView;
class CMultiDocTemplate;

// What a new frame needs to make its view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    const CRuntimeClass<CView>* m_pNewViewClass = nullptr;
};

class CMultiDocTemplate : public CCmdTarget {
  public:
    // The resource id names the template string, the menu shown while one of its documents is
    // active and the icon of its frames.
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass<CDocument>* pDocClass,
                      const CRuntimeClass<CMDIChildWnd>* pFrameClass,
                      const CRuntimeClass<CView>* pViewClass);
    ~CMultiDocTemplate() override;

    // With a path: opens that file in a new document (the caller has already checked that it is
    // not open). Without: a new untitled document. Null when it fails; no window is left then.
    // A failure the document did not report itself (an exception: memory, say) is reported here
    // with the file's name.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName);
    // Destroys the document's frames, then the document.
    void CloseDocument(CDocument* pDoc);
    void CloseAllDocuments();

    // The open document of this file, if any.
    CDocument* FindOpenDocument(LPCTSTR lpszPathName) const;
    const std::vector<std::unique_ptr<CDocument>>& Documents() const { return m_docList; }

    UINT GetResourceId() const { return m_nIDResource; }

  private:
    CDocument* CreateNewDocument();
    CMDIChildWnd* CreateNewFrame(CDocument* pDoc);
    void SetDefaultTitle(CDocument* pDoc);

    UINT m_nIDResource;
    const CRuntimeClass<CDocument>* m_pDocClass;
    const CRuntimeClass<CMDIChildWnd>* m_pFrameClass;
    const CRuntimeClass<CView>* m_pViewClass;
    std::vector<std::unique_ptr<CDocument>> m_docList;
    int m_nUntitledCount = 0;
};
