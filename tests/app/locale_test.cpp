// The viewer under a user's locale whose decimal separator is a comma (German, French) or whose
// case rules differ (Turkish): files load to the values and pictures the renderer gives in the C
// locale, and the Parameters dialog shows and reads numbers with a full stop. Every category of
// the locale is set, the numeric one included, so nothing may depend on the process locale.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <bit>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Dia_Parameters.h"
#include "app/MainFrm.h"
#include "app/Resource.h"
#include "diagram/Diagram.h"
#include "tests/app/ViewerFixture.h"
#include "tests/support/CapturedMessages.h"

namespace {

// Exponents, hexadecimal forms, mantissas longer than a double holds, numeric prefixes and texts
// without one.
const char kNumberForms[] =
    "Number forms\n"
    "Row;Exponent;Hex;Long;Prefix\n"
    "1;1.25e1;0x1.8p3;12.345678901234567890123;12abc\n"
    "2;2.5E+1;0XAp0;1234567890123456.5e-14;abc\n"
    "3;-1e0;-0x1p0;24.999999999999999999999999;.5e1x\n"
    "4;125e-1;0x19;7.000000000000000000000001;1e\n"
    "5;0.0125e3;0x.8p5;0.1000000000000000055511151231257827;0x\n";

// Returns the generated forms file first, then every entry of the examples folder under
// QUORVEL_SOURCE_DIR. When that variable is unset, only the forms file is checked. The directory
// order is whatever the file system gives.
std::vector<std::string> Files(const std::string& forms) {
    std::vector<std::string> files{forms};
    const char* source = std::getenv("QUORVEL_SOURCE_DIR");
    if (source) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(source) / "examples")) {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

// Compares the bit patterns, so 0.0 and -0.0 count as different and two identical NaNs count as
// equal, which a plain comparison of doubles would not do.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Gives null when the control is not a QLineEdit, and the callers dereference the result at once.
QLineEdit* Edit(CDialog* dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg->GetDlgItem(id));
}

}  // namespace

class LocaleTest : public ViewerTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        // Copied into a std::string because the text that setlocale returns may be overwritten by
        // its next call.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // As the toolkit does at start, from the user's environment.
        ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
            << GetParam() << " is not installed (scripts/setup-deps generates it)";
        // The viewer is set up only after the user's locale is in force, so everything it does at
        // start runs under that locale.
        ViewerTest::SetUp();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the viewer goes first, then the locale it ran under is
        // restored.
        ViewerTest::TearDown();
        std::setlocale(LC_ALL, m_saved.c_str());
    }

    // The file as the core reads it in the C locale, in this process.
    static void LoadInCLocale(const std::string& path, CDiagram& diagram) {
        // Copied before the switch to "C" for the same reason as in SetUp. The caller's locale is
        // restored right after the load.
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        CapturedMessages quiet;
        diagram.Load(CString(path.c_str()));
        std::setlocale(LC_ALL, locale.c_str());
    }

    std::string m_saved;
};

// For each file, the rows read through the dialog under the user's locale must match a second load
// in the C locale. They must have the same shape and the same first column, and every other cell
// must be equally empty with bit-identical values. The window's picture must also equal the
// renderer's.
TEST_P(LocaleTest, FilesGiveTheValuesAndPicturesOfTheCLocale) {
    for (const std::string& path : Files(m_data.Write("forms.csv", kNumberForms))) {
        SCOPED_TRACE(path);
        OpenThroughDialog(path);
        CQuorvelView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        const CRowTable& rows = view->m_pDiagram->Values();

        CFixedSizeWnd wnd(800, 600);
        CDiagram reference(&wnd);
        LoadInCLocale(path, reference);
        const CRowTable& expected = reference.Values();
        ASSERT_EQ(rows.GetSize(), expected.GetSize());
        // Without this check, a file that parses to no rows in both locales would pass unnoticed.
        ASSERT_GT(rows.GetSize(), 0);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            ASSERT_EQ(rows[i].GetSize(), expected[i].GetSize());
            // Column 0 is compared with plain equality and not through Bits.
            EXPECT_EQ(rows[i][0], expected[i][0]) << "row " << i;
            for (INT_PTR j = 1; j < rows[i].GetSize(); ++j) {
                EXPECT_EQ(rows[i].IsEmptyAt(j), expected[i].IsEmptyAt(j));
                EXPECT_EQ(Bits(rows[i].ValueAt(j)), Bits(expected[i].ValueAt(j)))
                    << "row " << i << ", column " << j << ": " << rows[i].ValueAt(j)
                    << " instead of " << expected[i].ValueAt(j);
            }
        }
        EXPECT_TRUE(SameImage(Screen(view), Reference(path, view->size())));
        // Each window is closed, so ActiveView on the next pass is the next file's window.
        Command(ID_FILE_CLOSE);
    }
    // Checked once, after all files, so a message raised by any of them fails the test.
    EXPECT_TRUE(m_messages.texts().empty());
}

// Traced from kNumberForms: "1.25e1" gives 12.5 and "0x1.8p3" gives 1.5 × 8 = 12. "12abc" keeps
// its prefix 12, "abc" gives 0, ".5e1x" gives 5, "1e" gives 1 and "0.0125e3" gives 12.5. The two
// header lines are not rows, so five remain.
TEST_P(LocaleTest, AnExponentAfterADecimalPointIsRead) {
    OpenThroughDialog(m_data.Write("forms.csv", kNumberForms));
    ASSERT_NE(ActiveView(), nullptr);
    const CRowTable& rows = ActiveView()->m_pDiagram->Values();
    ASSERT_EQ(rows.GetSize(), 5);
    const double firstRow[] = {12.5, 12.0, 12.345678901234567, 12.0};
    for (int j = 1; j <= 4; ++j)
        EXPECT_EQ(rows[0].ValueAt(j), firstRow[j - 1]) << "column " << j;
    EXPECT_EQ(rows[1].ValueAt(3), 12.345678901234565);
    EXPECT_EQ(rows[1].ValueAt(4), 0.0);
    EXPECT_EQ(rows[2].ValueAt(4), 5.0);
    EXPECT_EQ(rows[3].ValueAt(4), 1.0);
    EXPECT_EQ(rows[4].ValueAt(1), 12.5);
}

TEST_P(LocaleTest, ParametersShowAndReadAFullStop) {
    const std::string path = m_data.Write("engine.csv", kEngineFile);
    OpenThroughDialog(path);
    CQuorvelView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CDiagram& d = *view->m_pDiagram;
    d.m_dMinX = 1.23456;
    // The callback opens the dialog, runs fn on it and then cancels the dialog if fn left it open.
    // The modal loop therefore always ends. The flag ran shows that the callback ran at all.
    const auto dialog = [&](std::function<void(CDia_Parameters*)> fn) {
        bool ran = false;
        WhenModal([&](QWidget*) {
            auto* dlg = dynamic_cast<CDia_Parameters*>(CDialog::GetActiveModal());
            ASSERT_NE(dlg, nullptr);
            ran = true;
            fn(dlg);
            if (dlg->GetSafeHwnd() && dlg->GetSafeHwnd()->isVisible())
                dlg->EndDialog(IDCANCEL);
        });
        Main()->FindAction(ID_PARAMETERS)->trigger();
        Flush();
        EXPECT_TRUE(ran);
    };
    // MinX was set to 1.23456 and is shown as "1.23", with two decimals and a full stop. Pressing
    // OK reads the shown text back, so MinX becomes 1.23. Autoscale Y is cleared before the Y
    // fields are typed, and "2.5e0" must read as 2.5.
    dialog([](CDia_Parameters* dlg) {
        EXPECT_EQ(Edit(dlg, IDC_MIN_X)->text(), "1.23");
        EXPECT_EQ(Edit(dlg, IDC_STEP_X)->text(), "10.00");
        qobject_cast<QCheckBox*>(dlg->GetDlgItem(IDC_AUTOSCALE_Y))->setChecked(false);
        Edit(dlg, IDC_MIN_Y)->setText("-12.5");
        Edit(dlg, IDC_STEP_Y)->setText("2.5e0");
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(d.m_dMinX, 1.23);
    EXPECT_EQ(d.m_dStepX, 10.0);
    EXPECT_EQ(d.m_dMinY, -12.5);
    EXPECT_EQ(d.m_dStepY, 2.5);
    // Shown again and taken back unchanged.
    dialog([](CDia_Parameters* dlg) {
        // On the second opening, the values typed before come back with two decimals. Pressing OK
        // with them leaves every value unchanged.
        EXPECT_EQ(Edit(dlg, IDC_MIN_Y)->text(), "-12.50");
        EXPECT_EQ(Edit(dlg, IDC_STEP_Y)->text(), "2.50");
        QTest::mouseClick(dlg->GetDlgItem(IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(d.m_dMinX, 1.23);
    EXPECT_EQ(d.m_dMinY, -12.5);
    EXPECT_EQ(d.m_dStepY, 2.5);
    EXPECT_TRUE(SameImage(view->BackingImage(),
                          Reference(path, view->size(), {"--y-min", "-12.5", "--y-step", "2.5"})));
}

// The tests are named after the first two letters of the locale: de, fr, tr.
INSTANTIATE_TEST_SUITE_P(UserLocales, LocaleTest,
                         ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });
