// CWinApp: the application object. It starts the framework (AfxWinMain), keeps the document
// templates, the recent-file list in the settings store and the printer, and handles the
// application's own commands (New, Open, the recent files, Exit, help).
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/framework/CmdTarget.h"
#include "platform/String.h"

class QPrinter;
class QSettings;
class QTextBrowser;
class QUrl;
class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CRecentFileList;

class CWinApp : public CCmdTarget {
  public:
    // Without a name the application takes its name from the application-title string.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Runs the message loop until the main window is gone; returns ExitInstance's result.
    virtual int Run();
    // Writes the recent-file list (and the preview page count when set) to the settings store.
    virtual int ExitInstance();

    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Reads the recent-file list of up to nMaxMRU entries and "Settings"/"PreviewPages".
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // The settings store: organisation from SetRegistryKey, application from its name.
    std::unique_ptr<QSettings> Settings() const;

    void AddDocTemplate(CMultiDocTemplate* pTemplate);  // the application owns it
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& DocTemplates() const {
        return m_templates;
    }
    // Opens the file (an absolute path is made of it); a file already open only has its window
    // activated. Null when the open fails.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // Closes every open document with its windows.
    void CloseAllDocuments();
    const CRecentFileList* RecentFiles() const { return m_pRecentFileList.get(); }
    int MaxRecentFiles() const;

    // The help file is the program file's name with the extension ".CHM", unless the
    // application names its help files (SetHelpFiles).
    void EnableHtmlHelp();
    // The places the help file may be, in order: the first that exists is opened, and when none
    // does, the message names the first.
    void SetHelpFiles(QStringList paths);
    // Opens the help file (the first of SetHelpFiles that exists) through the URL opener, or in
    // a help window when the opener fails; says which file it looked for when it is absent.
    void ShowHelp();
    // Shows a local file's URL in the user's browser; false when nothing answered. By default
    // QDesktopServices::openUrl; tests put their own here.
    std::function<bool(const QUrl&)> m_openUrl;
    // The help window of the last ShowHelp that fell back on it; null when there is none.
    QTextBrowser* HelpWindow() const;

    // The printer that print jobs use; the Print dialog changes its settings.
    QPrinter& GetPrinter();

    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

    void OnFileNew();
    // The Open dialog ("All Files"), then OpenDocumentFile.
    void OnFileOpen();
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();

    // The main window, owned by the application; it goes after the documents.
    std::unique_ptr<CMDIFrameWnd> m_pMainWnd;
    int m_nCmdShow = 1;

  private:
    QString HelpFilePath() const;
    void ShowHelpWindow(const QUrl& url);

    CString m_strAppName;
    CString m_strRegistryKey;
    QStringList m_helpFiles;
    bool m_bHtmlHelp = false;
    QPointer<QTextBrowser> m_pHelpWindow;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<QPrinter> m_pPrinter;
    int m_nNumPreviewPages = 0;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();

// The framework's start: the Qt application, the message-box sink, InitInstance, the message
// loop and ExitInstance of the one application object.
int AfxWinMain(int argc, char** argv);

// Shows AfxMessageBox texts in a modal Qt message box captioned with the application title.
void AfxInstallMessageBoxSink();

// Text in the system's code page (the core's bytes) as a Qt string; null is the empty text.
QString FromLocal(const char* text);

// The platform services that start-up asks for. Qt needs no common-control registration and no
// component system; both always succeed.
void InitCommonControls();
BOOL AfxOleInit();
void AfxEnableControlContainer();
