// Moving through a file's rows in its window: the View commands and their keys, the pan keys, the
// wheel and a drag change the rows the view shows, each picture equals the renderer's of those
// rows, Back retraces the steps, and the status bar reads out the row under the pointer.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <string>

#include "app/ChildFrm.h"
#include "app/Dia_Parameters.h"
#include "app/MainFrm.h"
#include "app/Resource.h"
#include "app/framework/Dialog.h"
#include "app/framework/Printing.h"
#include "app/framework/StatusBar.h"
#include "diagram/Diagram.h"
#include "diagram/Layout.h"
#include "drawing/RasterDC.h"
#include "tests/app/ViewerFixture.h"

namespace {

// There are more rows than the plot has pixel columns, so the whole file is drawn aggregated.
constexpr int kRows = 2000;

// Row i: label 1000 + i, Rise i, Fall 2000 - i; row 1234 holds a spike in Rise and an empty Fall.
std::string RampFile() {
    std::string text = "Ramp and spike\nStep\tRise\tFall\n";
    for (int i = 0; i < kRows; ++i) {
        // For example, row 3 is "1003\t3\t1997". Row 1234 is "2234\t9000\t" with its Fall cell
        // left empty.
        const int rise = i == 1234 ? 9000 : i;
        text += std::to_string(1000 + i) + "\t" + std::to_string(rise) + "\t" +
                (i == 1234 ? std::string() : std::to_string(kRows - i)) + "\n";
    }
    return text;
}

// Turns a zero-based inclusive range into the renderer's one-based option, so {500, 1499} becomes
// "501:1500".
std::string RowsOption(const RowRange& r) {
    return std::to_string(r.first + 1) + ":" + std::to_string(r.last + 1);
}

// Sent straight to the widget with no button held, so the status readout updates without a click.
void Move(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// A delta of 120 is one wheel notch upwards. The pixel delta stays empty, so only the angle
// counts.
void Wheel(QWidget* w, QPoint at, int delta) {
    QWheelEvent wheel(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

class NavigateTest : public ViewerTest {
  protected:
    // Flush lets the first paint finish before the test reads the view.
    void OpenRamp() {
        m_path = m_data.Write("ramp.tsv", RampFile());
        OpenThroughDialog(m_path);
        ASSERT_EQ(Children().size(), 1u);
        m_view = ActiveView();
        ASSERT_NE(m_view, nullptr);
        Flush();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_view, static_cast<Qt::Key>(key), modifiers);
        Flush();
    }
    DiagramLayout Layout() const { return ComputeLayout(*m_view->m_pDiagram, m_view->Range()); }
    bool Enabled(UINT id) const { return Main()->QueryCommand(id).m_bEnabled; }

    std::string m_path;
    CQuorvelView* m_view = nullptr;
};

using R = std::optional<RowRange>;

// Before any window is open, every View command is disabled. After opening, the range is nullopt,
// which is the opening picture, and Back is still disabled. Home then shows all rows and makes
// Back available.
TEST_F(NavigateTest, KeysAndCommandsChooseTheRowsAndBackRetracesThem) {
    for (UINT id :
         {ID_VIEW_WHOLE_FILE, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_BACK, ID_VIEW_ORIGINAL})
        EXPECT_FALSE(Enabled(id)) << id << " without a window";
    OpenRamp();
    const QImage opened = Screen(m_view);
    EXPECT_TRUE(SameImage(opened, Reference(m_path, m_view->size())));
    EXPECT_EQ(m_view->Range(), std::nullopt);
    EXPECT_TRUE(Enabled(ID_VIEW_WHOLE_FILE));
    EXPECT_FALSE(Enabled(ID_VIEW_BACK));

    Key(Qt::Key_Home);
    EXPECT_EQ(m_view->Range(), (R{{0, kRows - 1}}));
    EXPECT_TRUE(SameImage(Screen(m_view), Reference(m_path, m_view->size(), {"--rows", "all"})));
    EXPECT_TRUE(Enabled(ID_VIEW_BACK));

    // Each step: the key, and the rows it shows after it.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        RowRange rows;
    } steps[] = {
        {"zoom in halves around the centre", Qt::Key_Plus, Qt::NoModifier, {500, 1499}},
        {"right pans a tenth", Qt::Key_Right, Qt::NoModifier, {600, 1599}},
        {"left pans a tenth back", Qt::Key_Left, Qt::NoModifier, {500, 1499}},
        {"page down stops at the end", Qt::Key_PageDown, Qt::NoModifier, {1000, 1999}},
        {"page up pans a whole range", Qt::Key_PageUp, Qt::NoModifier, {0, 999}},
        {"end shows the last rows", Qt::Key_End, Qt::NoModifier, {1000, 1999}},
        {"zoom out doubles, clamped to the file", Qt::Key_Minus, Qt::NoModifier, {0, 1999}},
        {"= zooms in too", Qt::Key_Equal, Qt::NoModifier, {500, 1499}},
    };
    // Each step is traced from the one before. Zooming in on 2000 rows gives the middle 1000,
    // {500, 1499}. A pan by a tenth moves 100 rows. Page down would reach {1500, 2499}, so it is
    // clamped to {1000, 1999}. Zoom out doubles to 2000 rows, which is clamped to the file.
    for (const auto& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(m_view->Range(), R{s.rows}) << s.what;
    }
    EXPECT_TRUE(SameImage(Screen(m_view),
                          Reference(m_path, m_view->size(), {"--rows", RowsOption({500, 1499})})));

    // A resize keeps the rows.
    m_view->GetParentFrame()->resize(m_view->GetParentFrame()->size() + QSize(37, 23));
    Flush();
    EXPECT_EQ(m_view->Range(), (R{{500, 1499}}));
    EXPECT_TRUE(SameImage(Screen(m_view),
                          Reference(m_path, m_view->size(), {"--rows", RowsOption({500, 1499})})));

    // Back: the steps in reverse, one at a time.
    Key(Qt::Key_Backspace);
    // Back undoes "= zooms in" to reach {0, 1999} and then "zoom out" to reach {1000, 1999}. The
    // resize in between was not a step.
    EXPECT_EQ(m_view->Range(), (R{{0, 1999}}));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(m_view->Range(), (R{{1000, 1999}}));

    // The opening picture again, and Back from it.
    Key(Qt::Key_0, Qt::ControlModifier);
    // Ctrl+0 is itself a step, so Back from the opening picture returns to the range shown before
    // it.
    EXPECT_EQ(m_view->Range(), std::nullopt);
    EXPECT_TRUE(SameImage(Screen(m_view), Reference(m_path, m_view->size())));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(m_view->Range(), (R{{1000, 1999}}));

    // Zoom in as far as one row, and no further.
    for (int i = 0; i < 20; ++i)
        Command(ID_VIEW_ZOOM_IN);
    Flush();
    ASSERT_TRUE(m_view->Range());
    EXPECT_EQ(m_view->Range()->first, m_view->Range()->last);
    EXPECT_TRUE(SameImage(Screen(m_view), Reference(m_path, m_view->size(),
                                                    {"--rows", RowsOption(*m_view->Range())})));
}

TEST_F(NavigateTest, WheelZoomsAroundThePointerAndDragPans) {
    OpenRamp();
    Command(ID_VIEW_WHOLE_FILE);
    Flush();
    const DiagramLayout whole = Layout();
    ASSERT_TRUE(whole.aggregated);
    // The pointer is placed a fifth of the way into the plot, away from the centre. That way,
    // zooming around the centre instead of the pointer would move the anchor row.
    const int x = whole.plot.left + (whole.plot.right - whole.plot.left) / 5;
    const int y = (whole.plot.top + whole.plot.bottom) / 2;
    const std::int64_t anchor = whole.x.RowAt(x);

    Wheel(m_view, QPoint(x, y), 120);
    Flush();
    ASSERT_TRUE(m_view->Range());
    const RowRange in = *m_view->Range();
    // One notch halves the range: 1999 / 2 = 999 in integer division, which is 1000 rows.
    EXPECT_EQ(in.last - in.first, (kRows - 1) / 2);
    // The row under the pointer stays under it.
    EXPECT_LE(std::abs(Layout().x.XOf(anchor) - x), 1) << in.first << ".." << in.last;
    EXPECT_TRUE(
        SameImage(Screen(m_view), Reference(m_path, m_view->size(), {"--rows", RowsOption(in)})));

    Wheel(m_view, QPoint(x, y), -120);
    Flush();
    EXPECT_EQ(m_view->Range(), (R{{0, kRows - 1}}));

    // Zoomed in again, a drag to the left by 100 pixels brings later rows in.
    Wheel(m_view, QPoint(x, y), 120);
    Flush();
    const RowRange before = *m_view->Range();
    const DiagramLayout at = Layout();
    const int x0 = (at.plot.left + at.plot.right) / 2;
    // Shift is the number of rows that 100 pixels span at the centre. It must be large enough that
    // the drag moves the range measurably.
    const std::int64_t shift = at.x.RowAt(x0) - at.x.RowAt(x0 - 100);
    ASSERT_GT(shift, 40);
    QTest::mousePress(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(x0, y));
    for (int dx = 10; dx <= 100; dx += 10)
        QTest::mouseMove(m_view, QPoint(x0 - dx, y));
    QTest::mouseRelease(m_view, Qt::LeftButton, Qt::NoModifier, QPoint(x0 - 100, y));
    Flush();
    // A drag to the left moves both ends of the range forward by exactly those rows.
    EXPECT_EQ(m_view->Range(), (R{{before.first + shift, before.last + shift}}));
    EXPECT_TRUE(SameImage(Screen(m_view), Reference(m_path, m_view->size(),
                                                    {"--rows", RowsOption(*m_view->Range())})));
    // The whole drag is one step back.
    Command(ID_VIEW_BACK);
    Flush();
    EXPECT_EQ(m_view->Range(), R{before});
}

TEST_F(NavigateTest, ReadoutNamesTheRowOrTheColumnsRowsUnderThePointer) {
    OpenRamp();
    auto pane = [&] { return Main()->m_wndStatusBar.GetPaneText(0); };

    // The opening picture: one row per grid step.
    DiagramLayout layout = Layout();
    const int y = (layout.plot.top + layout.plot.bottom) / 2;
    Move(m_view, QPoint(layout.x.XOf(3), y));
    // The readout shows the one-based row number, then the label, then each curve's value.
    // Zero-based row 3 reads "Row 4  1003  Rise 3  Fall 1997".
    EXPECT_EQ(pane(), "Row 4  1003  Rise 3  Fall 1997");
    Move(m_view, QPoint(layout.x.XOf(4), y));
    EXPECT_EQ(pane(), "Row 5  1004  Rise 4  Fall 1996");

    // Outside the plot area: the idle text again.
    Move(m_view, QPoint(layout.plot.left - 5, y));
    EXPECT_EQ(pane(), " ");

    // The row with the spike and the empty cell, shown alone.
    m_view->SetRange(RowRange{1230, 1240});
    Flush();
    layout = Layout();
    ASSERT_FALSE(layout.aggregated);
    Move(m_view, QPoint(layout.x.XOf(1234), y));
    // An empty cell reads "-".
    EXPECT_EQ(pane(), "Row 1235  2234  Rise 9000  Fall -");

    // The whole file: a column stands for several rows, with each curve's extremes over them.
    Command(ID_VIEW_WHOLE_FILE);
    Flush();
    layout = Layout();
    ASSERT_TRUE(layout.aggregated);
    const int x = layout.x.XOf(1234);
    const std::int64_t first = layout.x.FirstRowFrom(x);
    const std::int64_t last = layout.x.FirstRowFrom(x + 1) - 1;
    // The column must cover both the spike at 1234 and at least one later row, where Fall has a
    // value.
    ASSERT_LE(first, 1234);
    ASSERT_GE(last, 1235);
    Move(m_view, QPoint(x, y));
    // Rise rises with the row, so its minimum is the first row's value and its maximum is the
    // spike, 9000. Fall falls, so it runs from kRows - last up to kRows - first.
    const QString expected = QString("Rows %1..%2  %3..%4  Rise %5..9000  Fall %6..%7")
                                 .arg(first + 1)
                                 .arg(last + 1)
                                 .arg(1000 + first)
                                 .arg(1000 + last)
                                 .arg(first)
                                 .arg(kRows - last)
                                 .arg(kRows - first);
    EXPECT_EQ(pane(), expected);
    // The readout draws nothing: the picture stays the renderer's.
    EXPECT_TRUE(SameImage(Screen(m_view), Reference(m_path, m_view->size(), {"--rows", "all"})));
}

TEST_F(NavigateTest, ParametersOkAndPrintingKeepTheRows) {
    OpenRamp();
    m_view->SetRange(RowRange{100, 399});
    Flush();
    // The zero-based range {100, 399} is "101:400" in the renderer's one-based form.
    const QImage shown = Reference(m_path, m_view->size(), {"--rows", "101:400"});
    EXPECT_TRUE(SameImage(Screen(m_view), shown));

    // OK draws the picture again at once: the same rows.
    bool ran = false;
    WhenModal([&](QWidget*) {
        auto* dlg = dynamic_cast<CDia_Parameters*>(CDialog::GetActiveModal());
        ASSERT_NE(dlg, nullptr);
        ran = true;
        // Return accepts the dialog as OK does.
        QTest::keyClick(dlg->GetSafeHwnd(), Qt::Key_Return);
    });
    Command(ID_PARAMETERS);
    Flush();
    EXPECT_TRUE(ran);
    EXPECT_EQ(m_view->Range(), (R{{100, 399}}));
    EXPECT_TRUE(SameImage(Screen(m_view), shown));

    // The printed page is drawn as the window's picture.
    QImage page(m_view->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    // The stride is given in pixels: Format_RGB32 uses four bytes per pixel, so bytesPerLine is
    // divided by 4.
    RasterDC dc(reinterpret_cast<std::uint32_t*>(page.bits()), page.width(), page.height(),
                static_cast<int>(page.bytesPerLine() / 4));
    CPrintInfo info;
    m_view->OnPrint(&dc, &info);
    EXPECT_TRUE(SameImage(page, shown));
}

TEST_F(NavigateTest, ContextMenuCopiesThePictureTheWindowShows) {
    OpenRamp();
    m_view->SetRange(RowRange{1200, 1299});
    Flush();
    // The clipboard is cleared first, so an image left there earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    QStringList items;
    // Queued with a zero delay, so it runs once the menu is open and its event loop is running. It
    // records the item texts, triggers the first item and closes the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            items << a->text();
        menu->actions().at(0)->trigger();
        menu->close();
    });
    const QPoint at(m_view->width() / 2, m_view->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->mapToGlobal(at));
    QApplication::sendEvent(m_view, &event);
    Flush();
    // The first item, which was triggered, is Copy Picture.
    EXPECT_EQ(items, (QStringList{"&Copy Picture", "Save Picture &As..."}));
    EXPECT_TRUE(SameImage(QApplication::clipboard()->image(),
                          Reference(m_path, m_view->size(), {"--rows", "1201:1300"})));
}

TEST_F(NavigateTest, SavePictureAsWritesTheRowsTheWindowShows) {
    OpenRamp();
    m_view->SetRange(RowRange{1200, 1299});
    Flush();
    // Answers the file dialog with a path in the test's data folder and accepts it. It returns
    // that path to read the file back.
    auto save = [&](const std::string& name) {
        const std::string path = (m_data.path() / name).string();
        WhenModal([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(QString::fromStdString(path));
            static_cast<QDialog*>(dialog)->accept();
        });
        m_view->OnSavePictureAs();
        Flush();
        return path;
    };
    // The PNG is compared pixel by pixel. The SVG is only read as text, for its root tag and the
    // file's title line.
    const std::string png = save("picture.png");
    EXPECT_TRUE(SameImage(QImage(QString::fromStdString(png)),
                          Reference(m_path, m_view->size(), {"--rows", "1201:1300"})));
    QFile svg(QString::fromStdString(save("picture.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("<svg")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Ramp and spike"));
    EXPECT_TRUE(m_messages.texts().empty());
}

}  // namespace
