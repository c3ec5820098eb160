/*
 * Lets the user edit one diagram's display settings in a modal dialog. The caller sets m_pDiagram
 * before DoModal. OnInitDialog copies the diagram's flags and numbers into the bound controls, and
 * OnOK writes the controls back into the same diagram before the dialog closes. The Y minimum and
 * step boxes are enabled only while Y autoscaling is off; this is set at start and again on each
 * click of that box. With a null m_pDiagram the controls keep their template defaults and OK
 * changes nothing.
 */
#include "app/Dia_Parameters.h"

#include <charconv>
#include <cstdlib>

#include "app/Resource.h"
#include "diagram/CellValues.h"
#include "diagram/Diagram.h"

namespace {

// The Y autoscale box is the only command routed here, so each click of it re-runs EnableYRange.
const CommandEntry<CDia_Parameters> kCommands[] = {
    {IDC_AUTOSCALE_Y, &CDia_Parameters::OnAutoScaleYClicked},
};

// The value with two decimals and a full stop, as printf's "%.2f" writes it in the C locale,
// whatever the user's locale is.
CString TwoDecimals(double value) {
    char text[400];  // DBL_MAX has 309 digits before the point
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    // to_chars writes no terminating zero, so the length is taken from result.ptr and passed
    // explicitly.
    return CString(text, static_cast<int>(result.ptr - text));
}

}  // namespace

CDia_Parameters::CDia_Parameters(QWidget* pParent)
    : CDialog(IDD_PARAMETERS, pParent), m_pDiagram(nullptr) {}

CDia_Parameters::~CDia_Parameters() = default;

void CDia_Parameters::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SHOW_MARKS, m_chkShowMarks);
    DDX_Control(pDX, IDC_SHOW_LEGEND, m_chkShowLegend);
    DDX_Control(pDX, IDC_AUTOSCALE_X, m_chkAutoScaleX);
    DDX_Control(pDX, IDC_GRID_X, m_chkGridX);
    DDX_Control(pDX, IDC_MIN_X, m_editMinX);
    DDX_Control(pDX, IDC_STEP_X, m_editStepX);
    DDX_Control(pDX, IDC_AUTOSCALE_Y, m_chkAutoScaleY);
    DDX_Control(pDX, IDC_GRID_Y, m_chkGridY);
    DDX_Control(pDX, IDC_MIN_Y, m_editMinY);
    DDX_Control(pDX, IDC_STEP_Y, m_editStepY);
    DDX_Control(pDX, IDC_LINE_WIDTH, m_editLineWidth);
}

BOOL CDia_Parameters::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pDiagram)
        return TRUE;
    const CDiagram& d = *m_pDiagram;
    m_chkShowMarks.SetCheck(d.m_bShowMarks ? 1 : 0);
    m_chkShowLegend.SetCheck(d.m_bShowLegend ? 1 : 0);
    CString width;
    // The line width is shown as a plain integer, the same form std::atoi reads back in OnOK.
    width.Format("%d", d.m_nLineWidth);
    m_editLineWidth.SetWindowText(width);
    m_chkGridX.SetCheck(d.m_bGridX ? 1 : 0);
    m_editMinX.SetWindowText(TwoDecimals(d.m_dMinX));
    m_editStepX.SetWindowText(TwoDecimals(d.m_dStepX));
    m_chkAutoScaleY.SetCheck(d.m_bAutoScaleY ? 1 : 0);
    m_chkGridY.SetCheck(d.m_bGridY ? 1 : 0);
    m_editMinY.SetWindowText(TwoDecimals(d.m_dMinY));
    m_editStepY.SetWindowText(TwoDecimals(d.m_dStepY));
    EnableYRange();
    return TRUE;
}

void CDia_Parameters::EnableYRange() {
    // Manual entry, and so enabled boxes, means the box is not checked.
    const BOOL manual = IsDlgButtonChecked(IDC_AUTOSCALE_Y) ? FALSE : TRUE;
    m_editMinY.EnableWindow(manual);
    m_editStepY.EnableWindow(manual);
}

void CDia_Parameters::OnAutoScaleYClicked() {
    EnableYRange();
}

void CDia_Parameters::OnOK() {
    if (m_pDiagram) {
        CDiagram& d = *m_pDiagram;
        // Any state other than unchecked, including an indeterminate box, counts as on.
        d.m_bShowMarks = m_chkShowMarks.GetCheck() != BST_UNCHECKED;
        d.m_bShowLegend = m_chkShowLegend.GetCheck() != BST_UNCHECKED;
        // atoi reads only a leading integer, so "3px" gives 3 and "abc" or an empty box gives 0.
        d.m_nLineWidth = std::atoi(m_editLineWidth.GetWindowText());
        d.m_bGridX = m_chkGridX.GetCheck() != BST_UNCHECKED;
        d.m_dMinX = CellValue(m_editMinX.GetWindowText());
        d.m_dStepX = CellValue(m_editStepX.GetWindowText());
        d.m_bAutoScaleY = m_chkAutoScaleY.GetCheck() != BST_UNCHECKED;
        d.m_bGridY = m_chkGridY.GetCheck() != BST_UNCHECKED;
        d.m_dMinY = CellValue(m_editMinY.GetWindowText());
        d.m_dStepY = CellValue(m_editStepY.GetWindowText());
    }
    // The base OnOK runs with or without a diagram, so OK always closes the dialog.
    CDialog::OnOK();
}

bool CDia_Parameters::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    // The dialog's own table is tried first; any id it does not handle goes on to CDialog.
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CDialog::OnCmdMsg(nID, pCmdUI);
}
