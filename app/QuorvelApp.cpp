#include "app/QuorvelApp.h"

#include <QCoreApplication>
#include <QDir>

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "app/QuorvelDoc.h"
#include "app/QuorvelView.h"
#include "app/Resource.h"
#include "app/framework/Dialog.h"
#include "app/framework/DocTemplate.h"
#include "platform/MessageBox.h"

namespace {

const CommandEntry<CQuorvelApp> kCommands[] = {
    {ID_APP_ABOUT, &CQuorvelApp::OnAppAbout},
    {ID_FILE_NEW, &CQuorvelApp::OnFileNew},
    {ID_FILE_OPEN, &CQuorvelApp::OnFileOpen},
};

// The About box: template 100, nothing exchanged. Its link to the user's guide ends it with the
// link's id, and the guide opens once the box is gone.
class CAboutDlg : public CDialog {
  public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
    void OnGuide() { EndDialog(IDC_ABOUT_GUIDE); }
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;
};

const CommandEntry<CAboutDlg> kAboutCommands[] = {
    {IDC_ABOUT_GUIDE, &CAboutDlg::OnGuide},
};

bool CAboutDlg::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kAboutCommands, nID, pCmdUI) || CDialog::OnCmdMsg(nID, pCmdUI);
}

// Where the user's guide may be: installed beside the program (bin/quorvel and
// share/doc/quorvel/html, under any prefix), then in the build tree the program was built in.
QStringList GuideFiles() {
    const QDir bin(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(bin.filePath(QUORVEL_GUIDE_FROM_BINDIR "/index.html")),
            QStringLiteral(QUORVEL_GUIDE_BUILD_DIR "/index.html")};
}

}  // namespace

CQuorvelApp::CQuorvelApp() {
    AfxSetResources(&QuorvelResources());
    EnableHtmlHelp();
}

CQuorvelApp::~CQuorvelApp() = default;

BOOL CQuorvelApp::InitInstance() {
    InitCommonControls();
    CWinApp::InitInstance();
    if (!AfxOleInit()) {
        const char* text = AfxLoadString(IDP_OLE_INIT_FAILED);
        AfxMessageBox(text ? text : "Failed to initialize the component system.");
        return FALSE;
    }
    AfxEnableControlContainer();
    SetHelpFiles(GuideFiles());
    SetRegistryKey("Bramvold");
    LoadStdProfileSettings(15);

    auto* docTemplate = new CMultiDocTemplate(
        IDR_QUORVELTYPE, RuntimeClassOf<CQuorvelDoc, CDocument>(),
        RuntimeClassOf<CChildFrame, CMDIChildWnd>(), RuntimeClassOf<CQuorvelView, CView>());
    AddDocTemplate(docTemplate);

    auto mainFrame = std::make_unique<CMainFrame>();
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE))
        return FALSE;
    m_pMainWnd = std::move(mainFrame);
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

bool CQuorvelApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CWinApp::OnCmdMsg(nID, pCmdUI);
}

void CQuorvelApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    if (aboutDlg.DoModal() == IDC_ABOUT_GUIDE)
        ShowHelp();
}
