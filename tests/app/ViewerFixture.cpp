/*
 * Sets up the viewer tests: each test starts the application with its settings redirected, drives
 * it through commands and modal dialogs, and flushes the event queue after each step. Reference
 * draws the picture a view should show, either with the external renderer that QUORVEL_RENDER
 * names or with an in-process load and draw onto a raster surface. Screen grabs what a view
 * actually shows, and SameImage compares the two pixel by pixel. TearDown stops the application
 * and expects no top-level window to remain.
 */
#include "tests/app/ViewerFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/MainFrm.h"
#include "app/framework/Resource.h"
#include "diagram/Diagram.h"
#include "drawing/RasterDC.h"

// A title line, a header of four comma-separated columns, and five data rows.
const char kEngineFile[] =
    "Engine bench 4, run 17\n"
    "Time, Speed, Torque, Oil\n"
    "09:00, 78.9, 37.6, 24.9\n"
    "09:01, 80.2, 41.5, 28.8\n"
    "09:02, 84.8, 42.2, 31.7\n"
    "09:03, 90.1, 47.0, 35.2\n"
    "09:04, 88.4, 52.3, 38.0\n";

// A title line, then tab-separated columns: one x column and one curve.
const char kOneCurveFile[] =
    "Battery B7 discharge\n"
    "Minute\tVoltage\n"
    "0\t41.49\n"
    "3\t41.43\n"
    "6\t41.30\n"
    "9\t41.02\n";

void ViewerTest::SetUp() {
    // This must happen before StartApp, so the application reads and writes its settings under
    // m_settings' path from its first start.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(m_settings.path().string()));
    StartApp();
}

void ViewerTest::TearDown() {
    StopApp();
    Flush();
    // Nothing may survive a test: every window goes with the main frame.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty())
        << QApplication::topLevelWidgets().size() << " windows left";
}

void ViewerTest::StartApp() {
    m_app = std::make_unique<CQuorvelApp>();
    // A failed ASSERT returns from StartApp with m_app still set, so StopApp in TearDown still
    // ends it.
    ASSERT_TRUE(m_app->InitInstance());
    Main()->resize(900, 700);
    Flush();
}

void ViewerTest::StopApp() {
    // Returns at once when no application is running, so a test that already stopped it can still
    // reach TearDown.
    if (!m_app)
        return;
    if (CMainFrame* main = Main())
        main->close();
    // Lets the close and its deferred deletions finish before ExitInstance; the flush after reset
    // handles what exiting queued.
    Flush();
    m_app->ExitInstance();
    m_app.reset();
    Flush();
}

CMainFrame* ViewerTest::Main() const {
    return static_cast<CMainFrame*>(AfxGetMainWnd());
}

std::vector<CMDIChildWnd*> ViewerTest::Children() const {
    return Main() ? Main()->ChildFrames() : std::vector<CMDIChildWnd*>{};
}

CQuorvelView* ViewerTest::ActiveView() const {
    CMDIChildWnd* child = Main() ? Main()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CQuorvelView*>(child->GetActiveView()) : nullptr;
}

void ViewerTest::Command(UINT nID) {
    Main()->OnCommand(nID);
    Flush();
}

void ViewerTest::Flush() {
    // Three rounds are used because handling one event can post more events or deleteLater
    // requests. Deferred deletions are sent explicitly because processEvents outside an event loop
    // does not run them.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void ViewerTest::WhenModal(std::function<void(QWidget*)> fn) {
    // The timer has no parent and polls every 5 ms from inside the modal dialog's own event loop,
    // which blocks the caller. It stops and deletes itself before calling fn, so fn runs only
    // once, for the first visible modal widget.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn = std::move(fn)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        fn(modal);
    });
    timer->start();
}

void ViewerTest::OpenThroughDialog(const std::string& path) {
    // The callback is armed before the command, because Command blocks in the file dialog until
    // the dialog is accepted.
    WhenModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();
    });
    Command(ID_FILE_OPEN);
}

QImage ViewerTest::Reference(const std::string& path, QSize size,
                             const std::vector<std::string>& options) {
    const char* renderer = std::getenv("QUORVEL_RENDER");
    if (renderer && *renderer) {
        TempDir out;
        const QString png = QString::fromStdString((out.path() / "reference.png").string());
        QStringList args{QString::fromStdString(path), "-o", png, "--size",
                         QString("%1x%2").arg(size.width()).arg(size.height())};
        for (const std::string& o : options)
            args << QString::fromStdString(o);
        QProcess process;
        process.start(renderer, args);
        // Waits at most 30 seconds for the renderer to finish.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        // The PNG is converted to RGB32, the format that Screen and the in-process path produce.
        return QImage(png).convertToFormat(QImage::Format_RGB32);
    }
    // Without the renderer in this build: the same load and drawing pass, in process.
    CFixedSizeWnd wnd(size.width(), size.height());
    CDiagram diagram(&wnd);
    CapturedMessages quiet;
    diagram.Load(CString(path.c_str()));
    // The renderer's options that the tests use, written as the renderer writes them.
    std::optional<RowRange> rows;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& o = options[i];
        // The value is the next option, or an empty string when the flag comes last; each flag
        // that takes a value skips it with ++i.
        const char* value = i + 1 < options.size() ? options[i + 1].c_str() : "";
        if (o == "--y-min") {
            diagram.m_dMinY = std::atof(value);
            diagram.m_bAutoScaleY = false;
            ++i;
        } else if (o == "--y-step") {
            diagram.m_dStepY = std::atof(value);
            diagram.m_bAutoScaleY = false;
            ++i;
        } else if (o == "--line-width") {
            diagram.m_nLineWidth = std::atoi(value);
            ++i;
        } else if (o == "--marks") {
            diagram.m_bShowMarks = true;
        } else if (o == "--legend") {
            diagram.m_bShowLegend = true;
        } else if (TextEncoding e; o == "--encoding" && EncodingFromName(value, e)) {
            diagram.SetTextEncoding(false, e);
            ++i;
        } else if (o == "--rows") {
            long long first = 0;
            long long last = 0;
            // "--rows 2:4" gives RowRange{1, 3}: the option is 1-based and the range 0-based.
            // "all" spans every row. Any other value fails the test and leaves rows empty.
            if (std::string(value) == "all")
                rows = RowRange{0, INT64_MAX};
            else if (std::sscanf(value, "%lld:%lld", &first, &last) == 2)
                rows = RowRange{first - 1, last - 1};
            else
                ADD_FAILURE() << "--rows " << value;
            ++i;
        } else {
            ADD_FAILURE() << "option " << o << " needs quorvel-render";
        }
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The stride is counted in pixels, bytesPerLine / 4, since each RGB32 pixel is 4 bytes.
    RasterDC dc(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                static_cast<int>(image.bytesPerLine() / 4));
    diagram.Draw(&dc, rows);
    return image;
}

QImage ViewerTest::Screen(CQuorvelView* view) {
    return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
    // Images of different sizes fail before any pixel is compared.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Every differing pixel is counted; differing++ == 0 is true only at the first, in
            // row-major order, which the message reports.
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << first.x() << ", " << first.y()
           << "): " << std::hex << a.pixel(first) << " instead of " << b.pixel(first);
}
