// CDocument: the data side of a document/view pair. Its template owns it and destroys it in
// CMultiDocTemplate::CloseDocument, after its frames and views.
#pragma once

#include <vector>

#include "app/framework/CmdTarget.h"
#include "platform/String.h"

class CView;
class CMultiDocTemplate;

// The archive handed to Serialize. No document here reads or stores anything through it.
class CArchive {};

class CDocument : public CCmdTarget {
  public:
    CDocument() = default;
    ~CDocument() override;

    virtual void Serialize(CArchive& ar);
    virtual BOOL OnNewDocument();
    // Tests that the file can be opened for reading (the framework's message names the file and
    // the cause when it cannot) and calls Serialize for a non-empty file. Opens nothing for
    // writing.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file's name) and adds the path to the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName);
    // True when the path names the file this document was opened from.
    bool IsSameFile(LPCTSTR lpszPathName) const;

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    CView* GetFirstView() const { return m_views.empty() ? nullptr : m_views.front(); }
    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    CMultiDocTemplate* m_pDocTemplate = nullptr;

  private:
    void UpdateFrameTitles();

    CString m_strTitle;
    CString m_strPathName;
    std::vector<CView*> m_views;
};
