/*
 * Implements the application object: AfxWinMain builds the Qt application, installs the
 * message-box sink, runs InitInstance, then Run's message loop and ExitInstance, and tears down
 * the documents and the main window while the toolkit still exists. Documents are opened through
 * the templates; a file already open in any template only has its frame activated. The recent-file
 * list and the preview page count go through a QSettings store rebuilt on each Settings call. Help
 * is looked up along the named help files and falls back from the URL opener to a single help
 * window. Application commands reach their handlers through the command table ahead of the base
 * class.
 */
#include "app/framework/WinApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <clocale>

#include "app/framework/DocTemplate.h"
#include "app/framework/Document.h"
#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/RecentFiles.h"
#include "app/framework/Resource.h"
#include "platform/MessageBox.h"

namespace {

// The one application object: set by the CWinApp constructor, cleared by its destructor, and read
// by AfxGetApp and AfxGetMainWnd, which return null before it exists and after it goes.
CWinApp* g_app = nullptr;

// The first entry covers the whole range of recent-file IDs, so any of them reaches
// OnOpenRecentFile and OnUpdateRecentFileMenu with its own ID.
const CommandEntry<CWinApp> kCommands[] = {
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile,
     &CWinApp::OnUpdateRecentFileMenu},
    {ID_APP_EXIT, &CWinApp::OnAppExit},
};

}  // namespace

QString FromLocal(const char* text) {
    // A null pointer is read as the empty text, so callers may pass strings that were never set.
    return QString::fromLocal8Bit(text ? text : "");
}

CWinApp* AfxGetApp() {
    return g_app;
}
CMDIFrameWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd.get() : nullptr;
}

void InitCommonControls() {}
BOOL AfxOleInit() {
    return TRUE;
}
void AfxEnableControlContainer() {}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName)
        m_strAppName = lpszAppName;
    // A later application object takes the place of an earlier one in AfxGetApp.
    g_app = this;
}

CWinApp::~CWinApp() {
    // Documents still open go first, with their windows; then the main window.
    AfxGuard([this] { CloseAllDocuments(); });
    // The templates are cleared after the documents are closed, since CloseAllDocuments reaches
    // the documents through them.
    m_pMainWnd.reset();
    m_templates.clear();
    // Cleared only when it still points here, so destroying an older object does not unregister a
    // newer one.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    if (m_strAppName.IsEmpty())
        m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    return TRUE;
}

int CWinApp::Run() {
    // Without a main window the loop is skipped and ExitInstance runs at once.
    if (m_pMainWnd)
        QApplication::exec();
    // Windows closed on the way out are deleted while the toolkit still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ExitInstance();
}

void CWinApp::CloseAllDocuments() {
    for (const auto& tmpl : m_templates)
        tmpl->CloseAllDocuments();
}

int CWinApp::ExitInstance() {
    // Nothing is written when LoadStdProfileSettings made no list (nMaxMRU 0). A zero page count
    // is not written either, so a value already stored stays.
    if (m_pRecentFileList) {
        std::unique_ptr<QSettings> settings = Settings();
        m_pRecentFileList->WriteList(*settings);
        if (m_nNumPreviewPages != 0) {
            settings->setValue("Settings/PreviewPages", m_nNumPreviewPages);
        }
    }
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey;
}

std::unique_ptr<QSettings> CWinApp::Settings() const {
    // Falls back on the title string as InitInstance does, so the store has the same name before
    // and after InitInstance.
    CString app = m_strAppName.IsEmpty() ? CString(AfxLoadString(AFX_IDS_APP_TITLE)) : m_strAppName;
    return std::make_unique<QSettings>(FromLocal(m_strRegistryKey), FromLocal(app));
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    std::unique_ptr<QSettings> settings = Settings();
    // With nMaxMRU 0 no list exists: MaxRecentFiles returns 0 and the recent-file commands do
    // nothing. The preview page count is read in either case and defaults to 0.
    if (nMaxMRU > 0) {
        m_pRecentFileList =
            std::make_unique<CRecentFileList>("Recent File List", "File%d", nMaxMRU, 30);
        m_pRecentFileList->ReadList(*settings);
    }
    m_nNumPreviewPages = settings->value("Settings/PreviewPages", 0).toInt();
}

int CWinApp::MaxRecentFiles() const {
    return m_pRecentFileList ? m_pRecentFileList->GetSize() : 0;
}

void CWinApp::AddDocTemplate(CMultiDocTemplate* pTemplate) {
    m_templates.emplace_back(pTemplate);
}

// Example: "data/../log.csv" opened from the working folder /work becomes "/work/log.csv", which
// is compared with what every template holds before a new document is made.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    if (m_templates.empty() || !lpszFileName)
        return nullptr;
    // An absolute path, with "." and ".." resolved; links are left for the file system to
    // compare.
    const QString absolute = QDir::cleanPath(QFileInfo(FromLocal(lpszFileName)).absoluteFilePath());
    const QByteArray path = absolute.toLocal8Bit();
    for (const auto& tmpl : m_templates) {
        if (CDocument* open = tmpl->FindOpenDocument(path.constData())) {
            if (CView* view = open->GetFirstView()) {
                if (CMDIChildWnd* frame = view->GetParentFrame())
                    frame->ActivateFrame();
            }
            return open;
        }
    }
    // A file not open anywhere always goes to the first template.
    return m_templates.front()->OpenDocumentFile(path.constData());
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList)
        m_pRecentFileList->Add(FromLocal(lpszPathName));
    // Refreshes the menus so the new entry shows without waiting for the next update.
    if (m_pMainWnd)
        m_pMainWnd->UpdateCommandUI();
}

void CWinApp::EnableHtmlHelp() {
    m_bHtmlHelp = true;
}

void CWinApp::SetHelpFiles(QStringList paths) {
    m_helpFiles = std::move(paths);
}

// Example: with no help files named and the program "/opt/q/my.tool.exe", the path is
// "/opt/q/my.tool.CHM" when HTML help is on, otherwise "/opt/q/my.tool.HLP"; a program named
// "quorvel" gives "quorvel.CHM".
QString CWinApp::HelpFilePath() const {
    for (const QString& path : m_helpFiles) {
        if (QFileInfo(path).isFile())
            return path;
    }
    if (!m_helpFiles.isEmpty())
        return m_helpFiles.front();
    // The program file's name with the help file's extension in place of its own.
    const QFileInfo info(QCoreApplication::applicationFilePath());
    const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.absolutePath() + '/' + name + (m_bHtmlHelp ? ".CHM" : ".HLP");
}

void CWinApp::ShowHelp() {
    const QString path = HelpFilePath();
    if (QFileInfo(path).isFile()) {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // The test hook replaces the desktop opener entirely when set; either one failing falls
        // back on the built-in window.
        const bool opened = m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
        if (!opened)
            ShowHelpWindow(url);
        return;
    }
    CString text;
    text.Format("Cannot find the help file \"%s\".", path.toLocal8Bit().constData());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

QTextBrowser* CWinApp::HelpWindow() const {
    return m_pHelpWindow.data();
}

void CWinApp::ShowHelpWindow(const QUrl& url) {
    // One window, a child of the main window so it goes with it; links inside the guide are
    // followed in it, links out of it go to the browser.
    if (!m_pHelpWindow) {
        // QPointer returns to null when WA_DeleteOnClose deletes the closed window, so the next
        // call builds a new one.
        m_pHelpWindow = new QTextBrowser(m_pMainWnd.get());
        m_pHelpWindow->setWindowFlag(Qt::Window);
        m_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_pHelpWindow->setOpenExternalLinks(true);
        m_pHelpWindow->resize(800, 600);
        // The window is the connection's context, so the title handler goes with it; an untitled
        // page takes the application title.
        QObject::connect(m_pHelpWindow, &QTextBrowser::sourceChanged, m_pHelpWindow,
                         [w = m_pHelpWindow.data()] {
                             w->setWindowTitle(w->documentTitle().isEmpty()
                                                   ? FromLocal(AfxLoadString(AFX_IDS_APP_TITLE))
                                                   : w->documentTitle());
                         });
    }
    m_pHelpWindow->setSource(url);
    m_pHelpWindow->show();
    m_pHelpWindow->raise();
    m_pHelpWindow->activateWindow();
}

QPrinter& CWinApp::GetPrinter() {
    // Made on first use and then kept, so settings changed in the Print dialog hold for later
    // print jobs.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

bool CWinApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    // The table is tried first; the base class sees only commands it did not handle.
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    QFileDialog dialog(m_pMainWnd.get(), "Open");
    // Only the first selected file is opened, since the mode allows one existing file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The template names no filter: every file is offered.
    dialog.setNameFilter("All Files (*)");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(dialog.selectedFiles().front().toLocal8Bit().constData());
}

void CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList)
        return;
    // Example: ID_FILE_MRU_FILE1 + 2 gives index 2; an ID past the list's current count is
    // ignored.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetCount())
        return;
    // Copied before opening, because a successful open adds to the list and can shift the entries.
    const QString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path.toLocal8Bit().constData())) {
        // The entry that failed to open is dropped (wherever it has moved meanwhile).
        for (int i = 0; i < m_pRecentFileList->GetCount(); ++i) {
            if ((*m_pRecentFileList)[i] == path) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    const int index = static_cast<int>(pCmdUI->m_nID - ID_FILE_MRU_FILE1);
    // Items past the list's count are hidden and disabled, so the menu shows as many recent files
    // as the list holds.
    const bool present = m_pRecentFileList && index < m_pRecentFileList->GetCount();
    pCmdUI->Enable(present);
    pCmdUI->SetVisible(present);
    if (present)
        pCmdUI->SetText(CString(m_pRecentFileList->GetMenuText(index).toLocal8Bit().constData()));
}

void CWinApp::OnAppExit() {
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void AfxInstallMessageBoxSink() {
    SetMessageBoxSink([](const CString& text, UINT type) {
        // An open modal dialog is the parent so the box comes up above it; otherwise the main
        // window, which may be null.
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = AfxGetMainWnd();
        QMessageBox box(parent);
        box.setWindowTitle(FromLocal(AfxLoadString(AFX_IDS_APP_TITLE)));
        box.setText(FromLocal(text));
        box.setStandardButtons(QMessageBox::Ok);
        // Keeps the icon bits of the message-box type; any other value shows no icon.
        const UINT icon = type & 0xF0;
        box.setIcon(icon == MB_ICONEXCLAMATION   ? QMessageBox::Warning
                    : icon == MB_ICONSTOP        ? QMessageBox::Critical
                    : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
        box.exec();
        // Only an OK button is offered, so IDOK is returned whatever buttons the type asked for.
        return IDOK;
    });
}

int AfxWinMain(int argc, char** argv) {
    // The Qt application lives on this stack frame, so every teardown below runs before it is
    // destroyed.
    QApplication application(argc, argv);
    // The toolkit has set every category of the user's locale; numbers are read and written with
    // a full stop whatever the user's decimal separator, as the renderer does.
    std::setlocale(LC_NUMERIC, "C");
    if (const ResourceSet* resources = AfxGetResources()) {
        QCoreApplication::setApplicationVersion(
            QString::fromLatin1(resources->version.productVersionText));
    }
    AfxInstallMessageBoxSink();
    CWinApp* app = AfxGetApp();
    // Without an application object there is nothing to run; 1 is the program's result.
    if (!app)
        return 1;
    // Set before InitInstance so start-up can use it when it shows the main window.
    app->m_nCmdShow = SW_SHOWNORMAL;
    // A failure in start-up is reported at once; the application then ends.
    BOOL started = FALSE;
    try {
        started = app->InitInstance();
    } catch (...) {
        AfxMessageBox(AfxExceptionText(std::current_exception()), MB_OK | MB_ICONSTOP);
    }
    // A failed or thrown start-up skips Run but closes the documents and the main window in the
    // same order, and still returns 0.
    if (!started) {
        AfxGuard([app] { app->CloseAllDocuments(); });
        app->m_pMainWnd.reset();
        app->ExitInstance();
        return 0;
    }
    const int result = app->Run();
    // The windows go while the toolkit still runs: the documents first, then the main window.
    AfxGuard([app] { app->CloseAllDocuments(); });
    app->m_pMainWnd.reset();
    // Frames closed during the teardown above are deleted now, while the toolkit still runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Later message boxes no longer reach a Qt box once the toolkit is about to end.
    SetMessageBoxSink(nullptr);
    return result;
}
