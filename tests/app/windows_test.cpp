// The child windows inside the main window: where new ones open, the Cascade arrangement, the
// main window's title while a child is maximised, and the key that closes the active child.
#include <QMdiArea>
#include <QTest>

#include "app/MainFrm.h"
#include "app/Resource.h"
#include "app/framework/Placement.h"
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
