// The Parameters dialog, driven through the real command on a real view: the template's layout,
// the values it shows, what OK writes, that Cancel writes nothing, and the redraw after it.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "app/Dia_Parameters.h"
#include "app/MainFrm.h"
#include "app/Resource.h"
#include "diagram/Diagram.h"
#include "tests/app/ViewerFixture.h"

namespace {

// qobject_cast gives null when the control at id is not a line edit, so a wrong id shows up as a
// null dereference in the test rather than as a wrong value.
QLineEdit* Edit(CDialog* dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg->GetDlgItem(id));
}
QCheckBox* Check(CDialog* dlg, int id) {
    return qobject_cast<QCheckBox*>(dlg->GetDlgItem(id));
}

// The diagram members the dialog edits.
struct Settings {
    bool autoY, gridY, gridX, marks, legend;
    int width;
    double minX, stepX, minY, stepY;
    // The defaulted comparison checks every field in turn, and the doubles compare exactly, so the
    // expected values must be the exact results of the dialog's text round trip.
    friend bool operator==(const Settings&, const Settings&) = default;
};

// Aggregate initialisation is positional, so the members must be listed in the same order as the
// fields of Settings.
Settings Of(const CDiagram& d) {
    return Settings{d.m_bAutoScaleY, d.m_bGridY, d.m_bGridX, d.m_bShowMarks, d.m_bShowLegend,
                    d.m_nLineWidth,  d.m_dMinX,  d.m_dStepX, d.m_dMinY,      d.m_dStepY};
}

}  // namespace

// Before each test, the fixture opens engine.csv through the Open dialog and keeps its path for
// reference images and its view for the diagram.
class ParametersTest : public ViewerTest {
  protected:
    void SetUp() override {
        ViewerTest::SetUp();
        m_path = m_data.Write("engine.csv", kEngineFile);
        OpenThroughDialog(m_path);
        m_view = ActiveView();
        ASSERT_NE(m_view, nullptr);
    }

    // Opens the dialog with the toolbar button's command and runs fn inside it; fn closes it.
    void RunDialog(std::function<void(CDia_Parameters*)> fn) {
        // ran stays false if the command is disabled or no modal dialog opens, and the EXPECT_TRUE
        // after the trigger then fails.
        bool ran = false;
        WhenModal([&](QWidget*) {
            // The cast gives null when the active modal dialog is of another class.
            auto* dlg = dynamic_cast<CDia_Parameters*>(CDialog::GetActiveModal());
            ASSERT_NE(dlg, nullptr);
            ran = true;
            fn(dlg);
            // If fn left the dialog open, it is closed with IDCANCEL so that the modal loop ends
            // and trigger returns.
            if (dlg->GetSafeHwnd() && dlg->GetSafeHwnd()->isVisible())
                dlg->EndDialog(IDCANCEL);
        });
        // trigger runs the modal loop, and the WhenModal hook runs inside it; Flush then handles
        // the events queued after the dialog closes.
        Main()->FindAction(ID_PARAMETERS)->trigger();
        Flush();
        EXPECT_TRUE(ran);
    }

    // Paints over the diagram's frame in the backing image, so that only a redraw through the
    // window's device context brings the diagram back (no repaint happens in between).
    void Smear() {
        // A RECT stores edges, so the width and height of the QRect are right minus left and
        // bottom minus top.
        const RECT& rc = m_view->m_pDiagram->m_rcFrame;
        QPainter painter(&m_view->EnsureBackingImage());
        painter.fillRect(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), Qt::red);
    }

    std::string m_path;
    CQuorvelView* m_view = nullptr;
};

TEST_F(ParametersTest, TemplateLayoutFocusAndTabOrder) {
    RunDialog([](CDia_Parameters* dlg) {
        QDialog* w = dlg->GetSafeHwnd();
        EXPECT_EQ(w->windowTitle(), "Parameters");
        const DialogTemplate* tmpl = AfxFindDialog(IDD_PARAMETERS);
        ASSERT_NE(tmpl, nullptr);
        // The count is checked first, so that a changed template fails here and not in the
        // geometry checks below.
        ASSERT_EQ(tmpl->controls.size(), 21u);
        // The template's font is 11-pixel DejaVu Sans here (8 points at 96 dots per inch; there
        // is no Microsoft Sans Serif): the alphabet is 353 pixels wide and a line 13 high, so
        // the dialog base units are 7 x 13 and a dialog unit is 7/4 by 13/8 pixels, rounded
        // half away from zero.
        const QFontMetrics metrics(CDialog::TemplateFont(*tmpl));
        ASSERT_EQ(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  353);
        ASSERT_EQ(metrics.height(), 13);
        // 369 × 7/4 = 645.75, which rounds to 646; 131 × 13/8 = 212.875, which rounds to 213.
        EXPECT_EQ(w->size(), QSize(646, 213));  // 369 x 131 units
        // Each edge is converted and rounded on its own, and the size is the difference of the
        // rounded edges. For OK, x = 253 × 7/4 = 442.75 → 443 and right = 303 × 7/4 = 530.25 →
        // 530, so the width is 87, not 50 × 7/4 = 87.5 → 88. Its y = 110 × 13/8 = 178.75 → 179 and
        // its bottom = 124 × 13/8 = 201.5 → 202, giving a height of 23.
        const std::pair<int, QRect> placed[] = {
            {IDOK, QRect(443, 179, 87, 23)},             // 253, 110, 50 x 14
            {IDC_MIN_Y, QRect(110, 98, 70, 22)},         // 63, 60, 40 x 14
            {IDC_LINE_WIDTH, QRect(569, 98, 31, 22)},    // 325, 60, 18 x 14
            {IDC_SHOW_LEGEND, QRect(480, 67, 117, 16)},  // 274, 41, 67 x 10
        };
        for (const auto& [id, rect] : placed) {
            QWidget* control = dlg->GetDlgItem(id);
            ASSERT_NE(control, nullptr) << id;
            EXPECT_EQ(control->geometry(), rect) << id;
        }
        // Hidden: the X range, its labels and the X autoscale box; shown: three groups.
        for (int id : {IDC_AUTOSCALE_X, IDC_MIN_X, IDC_STEP_X}) {
            EXPECT_FALSE(dlg->GetDlgItem(id)->isVisible()) << id;
        }
        QStringList visibleLabels, groups;
        // Only visible labels count, so the labels of the hidden X range drop out; the order is
        // the order of the children.
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (l->isVisible())
                visibleLabels << l->text();
        }
        for (QGroupBox* g : w->findChildren<QGroupBox*>())
            groups << g->title();
        // Sorting makes the comparison independent of the order of the children.
        groups.sort();
        EXPECT_EQ(visibleLabels, QStringList({"Y min:", "Y delta:", "Line width:"}));
        EXPECT_EQ(groups, QStringList({"Graph", "X Axe", "Y Axe"}));
        // As the default button, OK is activated by Return, which the OK test relies on.
        EXPECT_TRUE(qobject_cast<QPushButton*>(dlg->GetDlgItem(IDOK))->isDefault());
        EXPECT_EQ(Edit(dlg, IDC_MIN_Y)->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        // The focus starts on OK; Tab walks the template order, skipping what is hidden or
        // greyed (Y min and Y delta, with autoscale on).
        const std::vector<int> order = {IDCANCEL,       IDC_AUTOSCALE_Y, IDC_GRID_Y,     IDC_GRID_X,
                                        IDC_SHOW_MARKS, IDC_SHOW_LEGEND, IDC_LINE_WIDTH, IDOK};
        EXPECT_EQ(w->focusWidget(), dlg->GetDlgItem(IDOK));
        for (int id : order) {
            // Each Tab goes to whichever widget holds the focus at that moment, so one wrong step
            // fails every later step too.
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(w->focusWidget(), dlg->GetDlgItem(id)) << id;
        }
    });
}

TEST_F(ParametersTest, OpeningShowsTheDiagramsValuesWithTheAutoscaledRangeGreyed) {
    CDiagram& d = *m_view->m_pDiagram;
    // The autoscaled Y range is read before the dialog opens, because the dialog shows it
    // formatted with two decimals.
    const double minY = d.m_dMinY, stepY = d.m_dStepY;
    RunDialog([&](CDia_Parameters* dlg) {
        EXPECT_FALSE(Check(dlg, IDC_SHOW_MARKS)->isChecked());
        EXPECT_TRUE(Check(dlg, IDC_SHOW_LEGEND)->isChecked());
        EXPECT_EQ(Edit(dlg, IDC_LINE_WIDTH)->text(), "1");
        EXPECT_TRUE(Check(dlg, IDC_GRID_X)->isChecked());
        EXPECT_EQ(Edit(dlg, IDC_MIN_X)->text(), "0.00");
        EXPECT_EQ(Edit(dlg, IDC_STEP_X)->text(), "10.00");
        EXPECT_FALSE(Check(dlg, IDC_AUTOSCALE_X)->isChecked());
        EXPECT_TRUE(Check(dlg, IDC_AUTOSCALE_Y)->isChecked());
        EXPECT_TRUE(Check(dlg, IDC_GRID_Y)->isChecked());
        EXPECT_EQ(Edit(dlg, IDC_MIN_Y)->text(), QString::asprintf("%.2f", minY));
        EXPECT_EQ(Edit(dlg, IDC_STEP_Y)->text(), QString::asprintf("%.2f", stepY));
        EXPECT_FALSE(Edit(dlg, IDC_MIN_Y)->isEnabled());
        EXPECT_FALSE(Edit(dlg, IDC_STEP_Y)->isEnabled());
        // The control members are attached to their controls.
        EXPECT_EQ(dlg->m_editStepY.GetWidget(), dlg->GetDlgItem(IDC_STEP_Y));
        EXPECT_EQ(dlg->m_chkAutoScaleX.GetWidget(), dlg->GetDlgItem(IDC_AUTOSCALE_X));

        // Each click on Autoscale greys or enables the range at once, and writes nothing.
        QTest::mouseClick(Check(dlg, IDC_AUTOSCALE_Y), Qt::LeftButton);
        EXPECT_TRUE(Edit(dlg, IDC_MIN_Y)->isEnabled());
        EXPECT_TRUE(Edit(dlg, IDC_STEP_Y)->isEnabled());
        // Toggling the checkbox changes only the dialog; the diagram keeps its flag until OK.
        EXPECT_TRUE(d.m_bAutoScaleY);
        QTest::keyClick(Check(dlg, IDC_AUTOSCALE_Y), Qt::Key_Space);
        EXPECT_FALSE(Edit(dlg, IDC_MIN_Y)->isEnabled());
        EXPECT_FALSE(Edit(dlg, IDC_STEP_Y)->isEnabled());
    });
    // RunDialog closed the dialog with IDCANCEL, so the picture must still equal the unchanged
    // reference.
    EXPECT_TRUE(SameImage(m_view->BackingImage(), Reference(m_path, m_view->size())));
}

TEST_F(ParametersTest, CancelEscAndTheCloseBoxChangeNothingAndRedraw) {
    CDiagram& d = *m_view->m_pDiagram;
    // "1.23" is what the dialog would show for 1.23456, so any write-back on close would change
    // minX and break the equality.
    d.m_dMinX = 1.23456;
    const Settings before = Of(d);
    using Close = std::function<void(CDia_Parameters*)>;
    const std::pair<const char*, Close> ways[] = {
        {"Cancel",
         [](CDia_Parameters* dlg) {
             QTest::mouseClick(dlg->GetDlgItem(IDCANCEL), Qt::LeftButton);
         }},
        {"Esc", [](CDia_Parameters* dlg) { QTest::keyClick(dlg->GetSafeHwnd(), Qt::Key_Escape); }},
        {"close box", [](CDia_Parameters* dlg) { dlg->GetSafeHwnd()->close(); }},
    };
    for (const auto& [name, close] : ways) {
        // The frame is smeared before each way of closing, so every pass must prove its own
        // redraw.
        Smear();
        int result = 0;
        RunDialog([&, close = close](CDia_Parameters* dlg) {
            QTest::mouseClick(Check(dlg, IDC_AUTOSCALE_Y), Qt::LeftButton);
            Edit(dlg, IDC_MIN_Y)->setText("-20");
            Edit(dlg, IDC_LINE_WIDTH)->setText("5");
            Check(dlg, IDC_SHOW_LEGEND)->setChecked(false);
            // The connection is made before closing, so the finished code of each way is captured.
            QObject::connect(dlg->GetSafeHwnd(), &QDialog::finished, [&](int r) { result = r; });
            close(dlg);
        });
        EXPECT_EQ(result, IDCANCEL) << name;
        EXPECT_TRUE(Of(d) == before) << name;
        EXPECT_TRUE(SameImage(m_view->BackingImage(), Reference(m_path, m_view->size()))) << name;
    }
}

TEST_F(ParametersTest, OkWithoutChangeKeepsFlagsAndRoundsTheDoubles) {
    CDiagram& d = *m_view->m_pDiagram;
    d.m_bAutoScaleY = false;
    d.m_bShowMarks = true;
    d.m_nLineWidth = 3;
    d.m_dMinX = 1.23456;
    // 0.004 shows as "0.00", so OK writes it back as 0.0.
    d.m_dStepX = 0.004;
    d.m_dMinY = -3.14159;
    d.m_dStepY = 2.71828;
    // The flags and the width survive unchanged, while each double passes through its two-decimal
    // text: 1.23456 becomes 1.23, -3.14159 becomes -3.14 and 2.71828 becomes 2.72.
    Settings expected = Of(d);
    expected.minX = 1.23;
    expected.stepX = 0.0;
    expected.minY = -3.14;
    expected.stepY = 2.72;
    Smear();
    // Return triggers the default button, which is OK.
    RunDialog([](CDia_Parameters* dlg) { QTest::keyClick(dlg->GetSafeHwnd(), Qt::Key_Return); });
    EXPECT_TRUE(Of(d) == expected);
    EXPECT_TRUE(SameImage(m_view->BackingImage(), Reference(m_path, m_view->size(),
                                                            {"--y-min", "-3.14", "--y-step", "2.72",
                                                             "--line-width", "3", "--marks"})));
}

TEST_F(ParametersTest, AFixedYRangeRedrawsWithItsLabels) {
    RunDialog([](CDia_Parameters* dlg) {
        QTest::mouseClick(Check(dlg, IDC_AUTOSCALE_Y), Qt::LeftButton);
        QTest::keyClicks(Edit(dlg, IDC_MIN_Y), "");
        Edit(dlg, IDC_MIN_Y)->setText("-20");
        Edit(dlg, IDC_STEP_Y)->setText("10");
        // The click on OK writes the fixed range and redraws at once.
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    const CDiagram& d = *m_view->m_pDiagram;
    EXPECT_FALSE(d.m_bAutoScaleY);
    EXPECT_EQ(d.m_dMinY, -20.0);
    EXPECT_EQ(d.m_dStepY, 10.0);
    EXPECT_TRUE(SameImage(m_view->BackingImage(),
                          Reference(m_path, m_view->size(), {"--y-min", "-20", "--y-step", "10"})));
    // The screen must show the redrawn picture, not just hold it in the backing image.
    EXPECT_TRUE(SameImage(Screen(m_view), m_view->BackingImage()));
}

TEST_F(ParametersTest, TextsConvertAsAtofAndAtoi) {
    struct Case {
        int id;
        const char* text;
        double expected;
    };
    // atof stops at the first character it cannot use, so "1,5" gives 1.0 and " -2.5x" gives -2.5.
    // atoi stops at '.' or 'e', so "2.9" gives 2 and "1e2" gives 1, while Y min reads "1e2" as
    // 100. Empty or non-numeric text gives 0.
    const Case cases[] = {
        {IDC_MIN_Y, "1,5", 1.0},    {IDC_MIN_Y, "1.5", 1.5},     {IDC_MIN_Y, "1e2", 100.0},
        {IDC_MIN_Y, "", 0.0},       {IDC_MIN_Y, "abc", 0.0},     {IDC_STEP_Y, " -2.5x", -2.5},
        {IDC_STEP_Y, "", 0.0},      {IDC_MIN_X, "7.125", 7.125}, {IDC_STEP_X, "abc", 0.0},
        {IDC_LINE_WIDTH, "2.9", 2}, {IDC_LINE_WIDTH, "", 0},     {IDC_LINE_WIDTH, "abc", 0},
        {IDC_LINE_WIDTH, "1e2", 1}, {IDC_LINE_WIDTH, "-3", -3},
    };
    const CDiagram& d = *m_view->m_pDiagram;
    for (const Case& c : cases) {
        RunDialog([&](CDia_Parameters* dlg) {
            // Autoscale Y is unticked so that the Y range is a fixed one when OK writes it.
            QTest::mouseClick(Check(dlg, IDC_AUTOSCALE_Y), Qt::LeftButton);
            Edit(dlg, c.id)->setText(c.text);
            // OK's handler is run directly through the command route instead of by a click.
            dlg->OnCmdMsg(IDOK, nullptr);
        });
        // The member is chosen by control id; the integer width widens to double for the single
        // comparison.
        const double got = c.id == IDC_MIN_Y    ? d.m_dMinY
                           : c.id == IDC_STEP_Y ? d.m_dStepY
                           : c.id == IDC_MIN_X  ? d.m_dMinX
                           : c.id == IDC_STEP_X ? d.m_dStepX
                                                : d.m_nLineWidth;
        EXPECT_EQ(got, c.expected) << c.id << " \"" << c.text << "\"";
        // The flag is restored so the next dialog opens with Autoscale ticked and the click
        // unticks it again.
        m_view->m_pDiagram->m_bAutoScaleY = true;
    }
}

TEST_F(ParametersTest, LegendOnForOneCurveNarrowsThePlotArea) {
    const std::string path = m_data.Write("battery.tsv", kOneCurveFile);
    OpenThroughDialog(path);
    CQuorvelView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    // The second file opens in its own window, which becomes the active view that the Parameters
    // command acts on.
    ASSERT_NE(view, m_view);
    CDiagram& d = *view->m_pDiagram;
    EXPECT_FALSE(d.m_bShowLegend);
    // The right edge of the plot without a legend is the baseline for both directions.
    const LONG wide = d.m_rcPlot.right;
    RunDialog([](CDia_Parameters* dlg) {
        QTest::mouseClick(Check(dlg, IDC_SHOW_LEGEND), Qt::LeftButton);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_TRUE(d.m_bShowLegend);
    EXPECT_LT(d.m_rcPlot.right, wide);
    EXPECT_TRUE(SameImage(view->BackingImage(), Reference(path, view->size(), {"--legend"})));
    RunDialog([](CDia_Parameters* dlg) {
        QTest::mouseClick(Check(dlg, IDC_SHOW_LEGEND), Qt::LeftButton);
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    // Turning the legend off again gives back exactly the original right edge.
    EXPECT_EQ(d.m_rcPlot.right, wide);
}
