// The child windows inside the main window: where new ones open, the Cascade arrangement, the
// main window's title while a child is maximised, and the key that closes the active child.
#include <QDialog>
#include <QMdiArea>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/MainFrm.h"
#include "app/Resource.h"
#include "app/framework/Placement.h"
#include "app/framework/Printing.h"
#include "drawing/RasterDC.h"
#include "tests/app/ViewerFixture.h"

namespace {

QString Str(const QRect& r) {
    return QString("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

TEST(Placement, ANewWindowGoesOneStepOnOrBackToTheTopLeft) {
    struct Case {
        QSize area;
        QSize size;
        std::optional<QPoint> previous;
        QPoint expected;
    };
    const Case cases[] = {
        {{800, 600}, {600, 450}, std::nullopt, {0, 0}},
        {{800, 600}, {600, 450}, QPoint(0, 0), {24, 24}},
        {{800, 600}, {600, 450}, QPoint(120, 120), {144, 144}},
        {{800, 600}, {600, 450}, QPoint(144, 144), {0, 0}},  // the bottom would stick out
        {{800, 600}, {600, 450}, QPoint(190, 10), {0, 0}},   // the right edge would stick out
        {{800, 600}, {600, 450}, QPoint(-30, 40), {0, 0}},   // moved partly off the area
        {{800, 600}, {800, 600}, QPoint(0, 0), {0, 0}},      // a window as large as the area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextCascadePosition(c.area, c.size, c.previous, 24), c.expected)
            << Str(QRect(c.previous.value_or(QPoint(-1, -1)), c.size)).toStdString();
    }
    EXPECT_EQ(NewChildSize({800, 600}, {320, 240}), QSize(600, 450));
    EXPECT_EQ(NewChildSize({360, 200}, {320, 240}), QSize(320, 200));  // never larger than the area
}

TEST(Placement, CascadeKeepsEveryWindowUsefulAndEveryTitleBarVisible) {
    const int step = 24;
    for (const QSize area : {QSize(1100, 700), QSize(640, 400), QSize(300, 200)}) {
        for (int count : {1, 2, 3, 8, 40}) {
            const std::vector<QRect> rects = CascadeRects(area, count, step);
            ASSERT_EQ(rects.size(), static_cast<std::size_t>(count));
            const QRect whole(QPoint(0, 0), area);
            // How many windows stand one step apart before the stack starts again.
            int run = 1;
            while (run < count &&
                   rects[run].topLeft() == rects[run - 1].topLeft() + QPoint(step, step)) {
                ++run;
            }
            for (int i = 0; i < count; ++i) {
                const std::string what = Str(rects[i]).toStdString() + " of " +
                                         std::to_string(count) + " in " + Str(whole).toStdString();
                EXPECT_TRUE(whole.contains(rects[i])) << what;
                EXPECT_GE(rects[i].width() * 2, area.width()) << what;
                EXPECT_GE(rects[i].height() * 2, area.height()) << what;
                EXPECT_LE(rects[i].width() * 3, area.width() * 2) << what;
                EXPECT_EQ(rects[i].size(), rects[0].size()) << what;
                EXPECT_EQ(rects[i].topLeft(), QPoint(step, step) * (i % run)) << what;
            }
            // The stack starts again only when half-size windows cannot all stand apart.
            const int fitting = (area.height() - (area.height() + 1) / 2) / step + 1;
            EXPECT_EQ(run, std::min(count, fitting)) << count << " in " << Str(whole).toStdString();
        }
    }
    // Two windows in a roomy area are two thirds of it each way.
    EXPECT_EQ(CascadeRects({900, 600}, 2, 24),
              (std::vector<QRect>{QRect(0, 0, 600, 400), QRect(24, 24, 600, 400)}));
}

TEST(Placement, APageHoldsThePictureWholeCentredAtTheTop) {
    struct Case {
        QSize picture;
        QRectF printable;
        QRectF expected;
    };
    const Case cases[] = {
        // Wider than the page: the width fills it.
        {{1100, 700}, {0, 0, 4400, 6400}, {0, 0, 4400, 2800}},
        // Taller than the page's proportions: the height fills it, centred across.
        {{500, 1000}, {0, 0, 4000, 4000}, {1000, 0, 2000, 4000}},
        // A small window grows to the page's width; an offset printable area is kept.
        {{100, 50}, {50, 60, 1000, 2000}, {50, 60, 1000, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageArea(c.picture, c.printable), c.expected);
}

class WindowsTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        Main()->resize(1100, 800);
        Flush();
    }
    QRect ClientArea() const { return QRect(QPoint(0, 0), Main()->MdiArea()->viewport()->size()); }
};

TEST_F(WindowsTest, NewWindowsOpenAtTheNextCascadePositionInsideTheClientArea) {
    const std::string engine = m_data.Write("engine.csv", kEngineFile);
    const std::string battery = m_data.Write("battery.tsv", kOneCurveFile);
    const std::string third = m_data.Write("third.csv", kEngineFile);
    for (const std::string& path : {engine, battery, third})
        OpenThroughDialog(path);
    const std::vector<CMDIChildWnd*> children = Children();
    ASSERT_EQ(children.size(), 3u);
    const int step = children[0]->contentsMargins().top();
    EXPECT_GT(step, 10);  // a title bar's height
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i]->pos(), QPoint(step, step) * i);
        EXPECT_TRUE(ClientArea().contains(children[i]->geometry()))
            << Str(children[i]->geometry()).toStdString();
        CQuorvelView* view = dynamic_cast<CQuorvelView*>(children[i]->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(children[i]->isVisible());
        EXPECT_GE(view->width(), 300);
    }
    EXPECT_EQ(Main()->MDIGetActive(), children[2]);
    EXPECT_TRUE(SameImage(Screen(ActiveView()), Reference(third, ActiveView()->size())));

    // Many windows: each one step on from the one before, or back at the top left when the next
    // step would leave the client area; never outside it.
    bool wrapped = false;
    for (int i = 0; i < 9; ++i) {
        Command(ID_FILE_NEW);
        const std::vector<CMDIChildWnd*> all = Children();
        const QRect before = all[all.size() - 2]->geometry();
        const QRect now = all.back()->geometry();
        EXPECT_TRUE(ClientArea().contains(now)) << Str(now).toStdString();
        if (now.topLeft() == QPoint(0, 0)) {
            wrapped = true;
            EXPECT_FALSE(ClientArea().contains(before.translated(step, step)));
        } else {
            EXPECT_EQ(now.topLeft(), before.topLeft() + QPoint(step, step));
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(WindowsTest, CascadeStacksUsefulWindowsWithTheActiveOneOnTop) {
    const std::string engine = m_data.Write("engine.csv", kEngineFile);
    const std::string battery = m_data.Write("battery.tsv", kOneCurveFile);
    const std::string third = m_data.Write("third.csv", kEngineFile);
    for (const std::string& path : {engine, battery, third})
        OpenThroughDialog(path);
    std::vector<CMDIChildWnd*> children = Children();
    ASSERT_EQ(children.size(), 3u);
    // Moved about, the middle one active and maximised first.
    children[0]->setGeometry(400, 300, 200, 150);
    children[2]->setGeometry(10, 500, 700, 100);
    children[1]->ActivateFrame();
    children[1]->showMaximized();
    Flush();

    Command(ID_WINDOW_CASCADE);
    const int step = children[0]->contentsMargins().top();
    EXPECT_GT(step, 10);
    const QRect area = ClientArea();
    // The stack from the bottom: the others in their order, then the active one on top.
    const QList<QMdiSubWindow*> stack = Main()->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stack.size(), 3);
    EXPECT_EQ(stack.last(), children[1]);
    EXPECT_EQ(Main()->MDIGetActive(), children[1]);
    const std::string paths[] = {engine, battery, third};
    for (int i = 0; i < 3; ++i) {
        auto* child = static_cast<CMDIChildWnd*>(stack[i]);
        SCOPED_TRACE(child->windowTitle().toStdString());
        EXPECT_FALSE(child->isMaximized());
        EXPECT_EQ(child->pos(), QPoint(step, step) * i);
        EXPECT_TRUE(area.contains(child->geometry())) << Str(child->geometry()).toStdString();
        EXPECT_GE(child->width() * 2, area.width());
        EXPECT_GE(child->height() * 2, area.height());
        auto* view = dynamic_cast<CQuorvelView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        const std::size_t n = std::find(children.begin(), children.end(), child) - children.begin();
        EXPECT_TRUE(SameImage(Screen(view), Reference(paths[n], view->size())));
    }
}

TEST_F(WindowsTest, AMaximisedWindowShowsItsNameInBracketsInTheMainTitle) {
    OpenThroughDialog(m_data.Write("engine.csv", kEngineFile));
    OpenThroughDialog(m_data.Write("battery.tsv", kOneCurveFile));
    std::vector<CMDIChildWnd*> children = Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Main()->windowTitle(), "Quorvel - battery.tsv");
    children[1]->showMaximized();
    Flush();
    EXPECT_EQ(Main()->windowTitle(), "Quorvel - [battery.tsv]");
    // Another window activated while maximised takes the title over.
    children[0]->ActivateFrame();
    Flush();
    EXPECT_TRUE(children[0]->isMaximized());
    EXPECT_EQ(Main()->windowTitle(), "Quorvel - [engine.csv]");
    children[0]->showNormal();
    Flush();
    EXPECT_EQ(Main()->windowTitle(), "Quorvel - engine.csv");
    // Maximised again, then closed: the other one's name, in brackets while it is maximised.
    children[0]->showMaximized();
    Flush();
    EXPECT_EQ(Main()->windowTitle(), "Quorvel - [engine.csv]");
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(Main()->windowTitle(),
              Children()[0]->isMaximized() ? "Quorvel - [battery.tsv]" : "Quorvel - battery.tsv");
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(Main()->windowTitle(), "Quorvel");
}

TEST_F(WindowsTest, CtrlF4AndCtrlWCloseTheActiveWindow) {
    Main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_W}) {
        ASSERT_NE(m_app->OpenDocumentFile(m_data.Write("engine.csv", kEngineFile).c_str()),
                  nullptr);
        ASSERT_NE(m_app->OpenDocumentFile(m_data.Write("battery.tsv", kOneCurveFile).c_str()),
                  nullptr);
        Flush();
        ASSERT_EQ(Children().size(), 2u);
        CMDIChildWnd* first = Children()[0];
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Main(), key,
                        Qt::ControlModifier);
        Flush();
        ASSERT_EQ(Children().size(), 1u) << key;
        EXPECT_EQ(Children()[0], first);
        Command(ID_FILE_CLOSE);
    }
}

namespace {

// The output of a tool named by an environment variable; empty when it is not there.
QByteArray RunTool(const char* variable, const QStringList& args) {
    const char* tool = std::getenv(variable);
    QProcess process;
    process.start(tool, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << variable;
    EXPECT_EQ(process.exitCode(), 0) << variable << ": " << process.readAllStandardError().data();
    return process.readAllStandardOutput();
}

// The rows (or columns) along which more than `share` of the picture is drawn: the frame, the
// plot area's edges and the grid lines.
std::vector<int> LongLines(const QImage& image, bool rows, double share) {
    std::vector<int> lines;
    const int count = rows ? image.height() : image.width();
    const int length = rows ? image.width() : image.height();
    for (int i = 0; i < count; ++i) {
        int drawn = 0;
        for (int j = 0; j < length; ++j) {
            const QRgb p = rows ? image.pixel(j, i) : image.pixel(i, j);
            drawn += qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235;
        }
        if (drawn > share * length)
            lines.push_back(i);
    }
    return lines;
}

// Every line of `expected` has one of `actual` within the tolerance.
::testing::AssertionResult LinesMatch(const std::vector<int>& actual,
                                      const std::vector<int>& expected, int tolerance) {
    for (int line : expected) {
        const bool found = std::any_of(actual.begin(), actual.end(),
                                       [&](int a) { return std::abs(a - line) <= tolerance; });
        if (!found)
            return ::testing::AssertionFailure() << "no line near " << line;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(WindowsTest, APrintedPageHoldsTheWholeDiagramAsTheWindowShowsIt) {
    if (!std::getenv("PDFTOTEXT") || !*std::getenv("PDFTOTEXT") || !std::getenv("PDFTOPPM") ||
        !*std::getenv("PDFTOPPM")) {
        GTEST_SKIP() << "no pdftotext or pdftoppm";
    }
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    OpenThroughDialog(path);
    // A maximised window in a main window of 1100 x 800, then a window of the default size.
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "default size");
        if (maximised) {
            Children()[0]->showMaximized();
        } else {
            Children()[0]->showNormal();
        }
        Flush();
        CQuorvelView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        const QImage window = Screen(view);
        if (maximised) {
            EXPECT_GT(window.width(), 1000);
        }
        const std::string pdf = (m_data.path() / "page.pdf").string();
        QPrinter& printer = m_app->GetPrinter();
        printer.setOutputFileName(QString::fromStdString(pdf));
        WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        Command(ID_FILE_PRINT);
        ASSERT_TRUE(std::filesystem::exists(pdf));

        // Every text of the diagram is on the one page, as text.
        const QString text =
            QString::fromUtf8(RunTool("PDFTOTEXT", {QString::fromStdString(pdf), "-"}));
        EXPECT_EQ(text.count('\f'), 1);
        for (const char* expected :
             {"Engine bench 4, run 17", "Speed", "Torque", "Oil", "Time", "09:00", "09:04"}) {
            EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
        }

        // The page rasterised at about two dots per window pixel: the picture's area, scaled
        // back to the window's size, has its long lines where the window has them.
        const QRect paint72 = printer.pageLayout().paintRectPoints();
        const int dpi = static_cast<int>(std::ceil(2.0 * window.width() * 72 / paint72.width()));
        const std::string png = (m_data.path() / "page").string();
        RunTool("PDFTOPPM", {"-r", QString::number(dpi), "-png", "-singlefile",
                             QString::fromStdString(pdf), QString::fromStdString(png)});
        const QImage page =
            QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        const QRectF area = PageArea(window.size(), printer.pageLayout().paintRectPixels(dpi));
        ASSERT_GT(area.width(), 1.9 * window.width());
        const QImage back =
            page.copy(area.toAlignedRect())
                .scaled(window.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const bool rows : {false, true}) {
            SCOPED_TRACE(rows ? "rows" : "columns");
            const std::vector<int> expected = LongLines(window, rows, 0.5);
            const std::vector<int> printed = LongLines(back, rows, 0.4);
            ASSERT_GE(expected.size(), 4u);  // the frame, the plot area and grid lines
            EXPECT_TRUE(LinesMatch(printed, expected, 1));
            EXPECT_TRUE(LinesMatch(LongLines(back, rows, 0.5), LongLines(window, rows, 0.4), 1));
        }
        // Nothing is drawn outside the picture's area.
        const QRect inside = area.toAlignedRect().adjusted(-2, -2, 2, 2);
        int outside = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x)
                outside += !inside.contains(x, y) && page.pixel(x, y) != qRgb(255, 255, 255);
        }
        EXPECT_EQ(outside, 0);
        // For a look with one's own eyes: QUORVEL_SHOTS names a folder for the page.
        if (maximised && std::getenv("QUORVEL_SHOTS"))
            page.save(QString(std::getenv("QUORVEL_SHOTS")) + "/printed-maximised-page.png");
    }
}

namespace {

QImage ImageOf(const RasterDC& dc) {
    return QImage(reinterpret_cast<const uchar*>(dc.Pixels()), dc.Width(), dc.Height(),
                  dc.Stride() * 4, QImage::Format_RGB32)
        .copy();
}

// The picture drawn by `draw` on a printer surface whose page is `scale` times the picture.
QImage Printed(QSize picture, int scale, const std::function<void(CDC&)>& draw) {
    QImage page(picture * scale, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    {
        CPrinterDC dc(painter, picture);
        draw(dc);
    }
    painter.end();
    return page;
}

QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

TEST(PrinterSurface, LinesRectanglesAndFillsFollowTheRasterRulesAtAnyScale) {
    auto draw = [](CDC& dc) {
        CPen red;
        red.CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        CPen* old = dc.SelectObject(&red);
        dc.MoveTo(2, 3);  // the end point is not painted, either way
        dc.LineTo(15, 3);
        dc.MoveTo(18, 8);
        dc.LineTo(13, 8);
        dc.MoveTo(4, 17);
        dc.LineTo(4, 6);
        dc.Rectangle(6, 10, 12, 15);  // the outline inside, right and bottom excluded
        dc.Rectangle(3, 19, 3, 25);   // no width: nothing
        dc.SelectObject(old);
        dc.FillSolidRect(14, 12, 4, 5, RGB(0, 128, 0));
        dc.FillSolidRect(18, 2, 5, 3, RGB(0, 0, 255));  // clipped at the picture's edge
    };
    const QSize picture(20, 20);
    RasterDC raster(picture.width(), picture.height());
    draw(raster);
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        const QImage expected = ImageOf(raster).scaled(picture * scale);
        EXPECT_TRUE(SameImage(Printed(picture, scale, draw), expected));
    }
}

TEST(PrinterSurface, TextTakesTheEnginesFaceAndPlace) {
    auto draw = [](CDC& dc) {
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        dc.SetTextAlign(TA_CENTER);
        dc.TextOut(150, 10, CString("Engine bench 4, run 17"));
        dc.SelectObject(old);
    };
    const QSize picture(300, 40);
    RasterDC raster(picture.width(), picture.height());
    draw(raster);
    const QRect expected = InkBox(ImageOf(raster));
    ASSERT_GT(expected.width(), 100);
    const int scale = 4;
    const QRect printed = InkBox(Printed(picture, scale, draw));
    // The same ink, a pixel's hinting aside, drawn at the page's resolution.
    const QRectF back(printed.x() / double(scale), printed.y() / double(scale),
                      printed.width() / double(scale), printed.height() / double(scale));
    EXPECT_NEAR(back.left(), expected.left(), 1.0);
    EXPECT_NEAR(back.right(), expected.x() + expected.width(), 1.0);
    EXPECT_NEAR(back.top(), expected.top(), 1.0);
    EXPECT_NEAR(back.bottom(), expected.y() + expected.height(), 1.0);
}
