// Failures injected through every entry from Qt into the viewer: a pen that cannot be created, a
// surface that throws, an allocation that fails while a file loads. Each is reported once in the
// application's message box, and the program goes on with its windows in order.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "app/ChildFrm.h"
#include "app/MainFrm.h"
#include "app/QuorvelDoc.h"
#include "app/Resource.h"
#include "app/framework/Dialog.h"
#include "app/framework/DocTemplate.h"
#include "app/framework/Guard.h"
#include "app/framework/RecentFiles.h"
#include "diagram/Diagram.h"
#include "drawing/RasterDC.h"
#include "platform/Exceptions.h"
#include "tests/app/ViewerFixture.h"

// ---- allocation failure ------------------------------------------------------------------------
// While armed, every request of a megabyte or more fails, as it would with memory exhausted: the
// loader's read buffer is the first such request of an open.

namespace {

bool g_failLargeAllocations = false;
constexpr std::size_t kLarge = std::size_t{1} << 20;

void* Allocate(std::size_t n) {
    if (g_failLargeAllocations && n >= kLarge)
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t n) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using Texts = std::vector<std::string>;

const char kNoPen[] = "A drawing resource could not be created.";
const char kNoMemory[] = "There is not enough memory to complete the operation.";

// A surface that runs out of memory at its first text: the frame and the grid are drawn, the
// labels are not.
class OutOfMemoryAtText : public ForwardingDC {
  public:
    using ForwardingDC::ForwardingDC;
    BOOL TextOut(int, int, LPCSTR, int) override { throw std::bad_alloc(); }
    using CDC::TextOut;
};

// The diagram's view, drawing through that surface when it paints or prints.
class CFailingSurfaceView : public CQuorvelView {
  public:
    void OnDraw(CDC* pDC) override {
        OutOfMemoryAtText dc(*pDC);
        CQuorvelView::OnDraw(&dc);
    }
};

// The diagram's view, failing as its window is destroyed.
class CFailingDestroyView : public CQuorvelView {
  public:
    void OnDestroy() override {
        CQuorvelView::OnDestroy();
        throw CResourceException();
    }
};

// The diagram's view, failing once its window is made.
class CFailingCreateView : public CQuorvelView {
  public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override {
        CQuorvelView::OnCreate(lpCreateStruct);
        throw CResourceException();
    }
};

// The About box's template with an OK that fails.
class CFailingOkDialog : public CDialog {
  public:
    CFailingOkDialog() : CDialog(IDD_ABOUTBOX) {}
    void OnOK() override { throw CResourceException(); }
};

// The About box's template with a control member that has no control of its kind there.
class CMissingControlDialog : public CDialog {
  public:
    CMissingControlDialog(int id, CDlgControl& control)
        : CDialog(IDD_ABOUTBOX), m_id(id), m_control(control) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, m_id, m_control); }

  private:
    int m_id;
    CDlgControl& m_control;
};

}  // namespace

class FailureTest : public ViewerTest {
  protected:
    void TearDown() override {
        CPen::SetCreationLimit(-1);
        g_failLargeAllocations = false;
        ViewerTest::TearDown();
    }

    // Opens the file in a window with a view of the class.
    template <class View>
    CQuorvelView* OpenWith(const std::string& path) {
        m_app->AddDocTemplate(new CMultiDocTemplate(
            IDR_QUORVELTYPE, RuntimeClassOf<CQuorvelDoc, CDocument>(),
            RuntimeClassOf<CChildFrame, CMDIChildWnd>(), RuntimeClassOf<View, CView>()));
        if (!m_app->DocTemplates().back()->OpenDocumentFile(path.c_str()))
            return nullptr;
        return ActiveView();
    }

    // Prints the active view to a PDF file through the Print command. The events that follow
    // (a report, repaints) are left to the caller's Flush.
    void Print() {
        m_app->GetPrinter().setOutputFileName(
            QString::fromStdString((m_data.path() / "page.pdf").string()));
        WhenModal([](QWidget* w) {
            ASSERT_NE(qobject_cast<QPrintDialog*>(w), nullptr);
            static_cast<QDialog*>(w)->accept();
        });
        Main()->OnCommand(ID_FILE_PRINT);
    }

    // The program goes on: a file still opens and shows in a window of its own.
    void ExpectAFileStillOpens() {
        const std::size_t before = Children().size();
        OpenThroughDialog(m_data.Write("after.csv", kOneCurveFile));
        EXPECT_EQ(Children().size(), before + 1);
        ASSERT_NE(ActiveView(), nullptr);
        EXPECT_TRUE(
            SameImage(Screen(ActiveView()),
                      Reference((m_data.path() / "after.csv").string(), ActiveView()->size())));
    }
};

TEST_F(FailureTest, APaintThatCannotCreateAPenIsReportedOnceAndShowsWhatItDrew) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    OpenThroughDialog(path);
    CQuorvelView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    const QImage picture = Reference(path, view->size());
    ASSERT_TRUE(SameImage(Screen(view), picture));

    // The picture is drawn again at the repaints after an invalidation; the pass fails at each.
    CPen::SetCreationLimit(0);
    view->InvalidatePicture();
    for (int i = 0; i < 4; ++i) {
        Screen(view);  // a repaint
        Flush();
    }
    EXPECT_EQ(m_messages.texts(), Texts({kNoPen}));
    EXPECT_TRUE(SameImage(Screen(view), view->BackingImage()));
    EXPECT_FALSE(SameImage(Screen(view), picture)) << "the pass stopped before the picture";
    EXPECT_EQ(Children().size(), 1u);

    // A paint that succeeds ends the failure; the next one is reported again.
    CPen::SetCreationLimit(-1);
    EXPECT_TRUE(SameImage(Screen(view), picture));
    CPen::SetCreationLimit(0);
    view->InvalidatePicture();
    Screen(view);
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoPen, kNoPen}));
    CPen::SetCreationLimit(-1);
    ExpectAFileStillOpens();
}

TEST_F(FailureTest, AThrowingSurfaceInAPaintOrAPrintIsReportedAndTheViewKeepsWhatItDrew) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    CQuorvelView* view = OpenWith<CFailingSurfaceView>(path);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_messages.texts().empty()) << "the open draws through the window's own surface";

    // Over a red image, the paint leaves what it drew before the failure: the frame and the
    // grid, no labels.
    view->EnsureBackingImage().fill(Qt::red);
    QImage expected(view->size(), QImage::Format_RGB32);
    expected.fill(Qt::red);
    {
        RasterDC raster(reinterpret_cast<std::uint32_t*>(expected.bits()), expected.width(),
                        expected.height(), static_cast<int>(expected.bytesPerLine() / 4));
        OutOfMemoryAtText failing(raster);
        CFixedSizeWnd wnd(expected.width(), expected.height());
        CDiagram diagram(&wnd);
        CapturedMessages quiet;
        ASSERT_TRUE(diagram.Load(CString(path.c_str())));
        EXPECT_THROW(diagram.Draw(&failing), std::bad_alloc);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameImage(Screen(view), expected));
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoMemory}));

    // Printing goes through the same view: reported, and the program carries on.
    Print();
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoMemory, kNoMemory}));
    EXPECT_EQ(Children().size(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectAFileStillOpens();
}

TEST_F(FailureTest, ACommandThatFailsIsReportedAndLeavesTheDialogClosedAndTheWindowOpen) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    OpenThroughDialog(path);
    CQuorvelView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // OK writes the settings; the redraw after the dialog finds no pen.
    WhenModal([](QWidget*) {
        CDialog* dlg = CDialog::GetActiveModal();
        ASSERT_NE(dlg, nullptr);
        qobject_cast<QCheckBox*>(dlg->GetDlgItem(IDC_SHOW_MARKS))->setChecked(true);
        CPen::SetCreationLimit(0);
        dlg->OnCmdMsg(IDOK, nullptr);
    });
    Main()->OnCommand(ID_PARAMETERS);
    CPen::SetCreationLimit(-1);  // the repaints that follow succeed
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoPen}));
    EXPECT_TRUE(view->m_pDiagram->m_bShowMarks);
    // The redraw stopped half-way; the next paint draws the whole picture with the new settings.
    EXPECT_TRUE(SameImage(Screen(view), Reference(path, view->size(), {"--marks"})));
    EXPECT_EQ(CDialog::GetActiveModal(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Children().size(), 1u);
    EXPECT_TRUE(Main()->FindAction(ID_PARAMETERS)->isEnabled());

    // Printing with no pen to be had: reported the same way.
    CPen::SetCreationLimit(0);
    Print();
    CPen::SetCreationLimit(-1);
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoPen, kNoPen}));
    ExpectAFileStillOpens();
}

TEST_F(FailureTest, AViewFailingAsItGoesStillTakesItsWindowAndDocumentAlong) {
    // The Close command, then the close box.
    for (bool command : {true, false}) {
        ASSERT_NE(OpenWith<CFailingDestroyView>(m_data.Write("engine.csv", kEngineFile)), nullptr);
        CMultiDocTemplate* tmpl = m_app->DocTemplates().back().get();
        ASSERT_EQ(Children().size(), 1u);
        if (command) {
            Command(ID_FILE_CLOSE);
        } else {
            Children()[0]->close();
            Flush();
        }
        EXPECT_EQ(m_messages.texts().size(), command ? 1u : 2u);
        EXPECT_EQ(m_messages.texts().back(), kNoPen);
        EXPECT_TRUE(Main()->MdiArea()->subWindowList().isEmpty());
        EXPECT_TRUE(tmpl->Documents().empty());
        EXPECT_EQ(Main()->CurrentMenuId(), IDR_MAINFRAME);
    }
    ExpectAFileStillOpens();
}

TEST_F(FailureTest, AViewThatFailsAsItIsCreatedLeavesNoWindow) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    EXPECT_EQ(OpenWith<CFailingCreateView>(path), nullptr);
    EXPECT_EQ(m_messages.texts(), Texts({"Cannot open the document \"" + path + "\".\n" + kNoPen}));
    // A new document names no file: the failure goes on to the command, which reports it.
    CMultiDocTemplate* tmpl = m_app->DocTemplates().back().get();
    EXPECT_FALSE(AfxGuard([tmpl] { tmpl->OpenDocumentFile(nullptr); }));
    Flush();
    EXPECT_EQ(m_messages.texts().size(), 2u);
    EXPECT_EQ(m_messages.texts().back(), kNoPen);
    EXPECT_TRUE(Main()->MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(tmpl->Documents().empty());
    ExpectAFileStillOpens();
}

TEST_F(FailureTest, AFailingDialogButtonIsReportedAndTheDialogStaysUsable) {
    CFailingOkDialog dlg;
    WhenModal([&](QWidget*) {
        QTest::mouseClick(dlg.GetDlgItem(IDOK), Qt::LeftButton);
        EXPECT_TRUE(dlg.GetSafeHwnd()->isVisible()) << "OK failed before it closed the dialog";
        dlg.GetSafeHwnd()->reject();  // Esc
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    Flush();
    EXPECT_EQ(m_messages.texts(), Texts({kNoPen}));
    EXPECT_EQ(CDialog::GetActiveModal(), nullptr);
}

TEST_F(FailureTest, ADdxControlWithoutItsControlFailsNamingTheControl) {
    struct Case {
        int id;
        bool edit;  // a CEdit member, else a CButton
    };
    // 1013 is not in the About box; IDOK is a button, not an edit.
    const Case cases[] = {{IDC_SHOW_MARKS, false}, {IDOK, true}};
    for (const Case& c : cases) {
        CButton button;
        CEdit edit;
        CMissingControlDialog dlg(c.id, c.edit ? static_cast<CDlgControl&>(edit) : button);
        const std::string what = "DDX_Control: dialog 100 has no control " + std::to_string(c.id) +
                                 " of the kind its member needs";
        try {
            dlg.DoModal();
            ADD_FAILURE() << c.id << ": the dialog opened";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(e.what(), what);
        }
        EXPECT_EQ(CDialog::GetActiveModal(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // Through the guard, as a command that opens it would: the user is told.
        EXPECT_FALSE(AfxGuard([&] { dlg.DoModal(); }));
        Flush();
        ASSERT_FALSE(m_messages.texts().empty());
        EXPECT_EQ(m_messages.texts().back(), "An unexpected error occurred: " + what + ".");
    }
}

TEST_F(FailureTest, AFileTooBigForMemoryIsAFailedOpenThatSaysSo) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    // Through the Open dialog and the recent-file list.
    WhenModal([&path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(path));
        g_failLargeAllocations = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    Command(ID_FILE_OPEN);
    g_failLargeAllocations = false;
    const std::string message =
        "Cannot open the document \"" + path + "\".\nThere is not enough memory to open it.";
    EXPECT_EQ(m_messages.texts(), Texts({message}));
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(m_app->DocTemplates().front()->Documents().empty());
    EXPECT_EQ(m_app->RecentFiles()->GetCount(), 0);

    m_app->AddToRecentFileList(path.c_str());
    g_failLargeAllocations = true;
    Command(ID_FILE_MRU_FILE1);
    g_failLargeAllocations = false;
    EXPECT_EQ(m_messages.texts(), Texts({message, message}));
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(m_app->RecentFiles()->GetCount(), 0) << "the entry that failed is dropped";

    // With memory back, the same file opens.
    OpenThroughDialog(path);
    EXPECT_EQ(Children().size(), 1u);
    EXPECT_EQ(m_messages.texts().size(), 2u);
}

TEST_F(FailureTest, AnOpenThatCannotCreateAPenLeavesNoWindowAndNamesTheFile) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    CPen::SetCreationLimit(0);
    EXPECT_EQ(m_app->OpenDocumentFile(path.c_str()), nullptr);
    CPen::SetCreationLimit(-1);
    EXPECT_EQ(m_messages.texts(), Texts({"Cannot open the document \"" + path + "\".\n" + kNoPen}));
    Flush();
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(m_app->DocTemplates().front()->Documents().empty());
    EXPECT_EQ(m_app->RecentFiles()->GetCount(), 0);

    ExpectAFileStillOpens();
}

TEST_F(FailureTest, ReportsShowOneAtATimeAndNeverTwiceWhileWaiting) {
    // A sink that, while its box is up, lets the event loop run and more failures arrive.
    int depth = 0, deepest = 0;
    Texts shown;
    ScopedMessageBoxSink sink([&](const CString& text, UINT) {
        deepest = std::max(deepest, ++depth);
        shown.emplace_back(text.GetString());
        if (shown.size() == 1) {
            AfxReportFailure("second");
            AfxReportFailure("first");   // still showing
            AfxReportFailure("second");  // already waiting
        }
        Flush();
        --depth;
        return IDOK;
    });
    AfxReportFailure("first");
    AfxReportFailure("first");
    EXPECT_TRUE(shown.empty()) << "a report shows from the event loop, after the failed event";
    Flush();
    EXPECT_EQ(shown, Texts({"first", "second"}));
    EXPECT_EQ(deepest, 1);
}
