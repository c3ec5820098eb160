/*
 * Builds a modal dialog from a DialogTemplate table each time it runs. DoModal finds the template
 * by id and Build makes one Qt widget per control, sized from dialog units through the template's
 * font, keeping each id with its widget in m_controls. OnInitDialog then runs DoDataExchange,
 * where DDX_Control attaches CButton and CEdit members to widgets found by GetDlgItem. Clicks,
 * link activations, Enter, Esc and the close box all arrive at OnCmdMsg as command ids, and IDOK
 * and IDCANCEL end the dialog through EndDialog. The widgets, m_pWindow and the entry on the modal
 * stack exist only while DoModal runs.
 */
#include "app/framework/Dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "app/framework/Guard.h"
#include "app/framework/MDIFrame.h"
#include "app/framework/ResourceImages.h"
#include "app/framework/WinApp.h"
#include "drawing/FontEngine.h"

namespace {

// Looked up before CCmdTarget's handling in OnCmdMsg, so IDOK and IDCANCEL reach OnOK and
// OnCancel.
const CommandEntry<CDialog> kCommands[] = {
    {IDOK, &CDialog::OnOK},
    {IDCANCEL, &CDialog::OnCancel},
};

// Pushed and popped only by DoModal's Running guard, so nested modal dialogs stack and the back
// entry is the innermost.
std::vector<CDialog*>& ModalStack() {
    static std::vector<CDialog*> stack;
    return stack;
}

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

// The dialog's window: Esc, the close box and Enter without a default button reach the dialog
// as its commands.
class CDialog::Window : public QDialog {
  public:
    // reject and accept don't call QDialog's versions, so Esc or the close box closes the window
    // only if the IDCANCEL handler calls EndDialog.
    Window(CDialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    void reject() override {
        AfxGuard([this] { m_owner.OnCmdMsg(IDCANCEL, nullptr); });
    }
    void accept() override {
        AfxGuard([this] { m_owner.OnCmdMsg(IDOK, nullptr); });
    }

  private:
    // The Window lives on DoModal's stack, within the lifetime of the CDialog.
    CDialog& m_owner;
};

// ---- controls ---------------------------------------------------------------------------------

bool CDlgControl::Attach(QWidget* pWidget) {
    // On failure the widget attached earlier stays attached.
    if (!pWidget || !Accepts(pWidget))
        return false;
    m_pWidget = pWidget;
    return true;
}

// Returns TRUE if the control was disabled before the call, and FALSE when nothing is attached.
BOOL CDlgControl::EnableWindow(BOOL bEnable) {
    if (!m_pWidget)
        return FALSE;
    const BOOL wasDisabled = m_pWidget->isEnabled() ? FALSE : TRUE;
    m_pWidget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

// Only edits and buttons take text; other widgets are left as they are.
void CDlgControl::SetWindowText(LPCTSTR lpszString) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget.data())) {
        edit->setText(FromLocal(lpszString));
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget.data())) {
        button->setText(FromLocal(lpszString));
    }
}

// Converted to the local 8-bit encoding; with no attached edit or button the text is empty.
CString CDlgControl::GetWindowText() const {
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget.data())) {
        text = edit->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget.data())) {
        text = button->text();
    }
    const QByteArray bytes = text.toLocal8Bit();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

int CButton::GetCheck() const {
    auto* button = qobject_cast<QAbstractButton*>(GetWidget());
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Any value other than BST_UNCHECKED checks the box, BST_INDETERMINATE included.
void CButton::SetCheck(int nCheck) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetWidget())) {
        button->setChecked(nCheck != BST_UNCHECKED);
    }
}

bool CButton::Accepts(QWidget* pWidget) const {
    return qobject_cast<QAbstractButton*>(pWidget) != nullptr;
}

bool CEdit::Accepts(QWidget* pWidget) const {
    return qobject_cast<QLineEdit*>(pWidget) != nullptr;
}

// A missing id, an id of -1 or a widget of the wrong kind throws std::logic_error naming the
// template id and the control id.
void DDX_Control(CDataExchange* pDX, int nIDC, CDlgControl& rControl) {
    if (!rControl.Attach(pDX->m_pDlgWnd->GetDlgItem(nIDC))) {
        CString text;
        text.Format("DDX_Control: dialog %u has no control %d of the kind its member needs",
                    pDX->m_pDlgWnd->GetTemplateId(), nIDC);
        throw std::logic_error(text.GetString());
    }
}

// ---- the dialog -------------------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, QWidget* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

CDialog* CDialog::GetActiveModal() {
    return ModalStack().empty() ? nullptr : ModalStack().back();
}

// At 96 dpi an 8-point face gets 11 pixels, and at 144 dpi it gets 16; with no primary screen, 96
// is used. Weights of 700 and above are bold.
QFont CDialog::TemplateFont(const DialogTemplate& tmpl) {
    QFont font(QString::fromStdString(FontEngine::SubstituteFaceName(tmpl.face)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    font.setPixelSize(MulDiv(tmpl.pointSize, dpi, 72));
    font.setWeight(tmpl.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(tmpl.italic);
    return font;
}

// The base width is the average advance of the 52 letters, rounded: an advance of 312 gives 312 /
// 26 = 12, then (12 + 1) / 2 = 6. A horizontal unit is a quarter of it and a vertical unit an
// eighth of the font height. Both corners are mapped, so base 6, x 40 and cx 119 give left 60,
// right MulDiv(159, 6, 4) = 239 and width 179, and neighbouring controls meet without rounding
// gaps.
QRect CDialog::MapDialogRect(const QFont& font, int x, int y, int cx, int cy) {
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QSize base((width / 26 + 1) / 2, metrics.height());
    const int left = MulDiv(x, base.width(), 4);
    const int top = MulDiv(y, base.height(), 8);
    const int right = MulDiv(x + cx, base.width(), 4);
    const int bottom = MulDiv(y + cy, base.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}

void CDialog::Build(const DialogTemplate& tmpl) {
    const QFont font = TemplateFont(tmpl);
    m_pWindow->setFont(font);
    m_pWindow->setWindowTitle(FromLocal(tmpl.caption));
    // CustomizeWindowHint drops the default decorations, so without WS_CAPTION or WS_SYSMENU the
    // window has no title bar or close box.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    m_pWindow->setWindowFlags(flags);
    m_pWindow->setFixedSize(MapDialogRect(font, 0, 0, tmpl.cx, tmpl.cy).size());

    // Tab order follows the template order of the WS_TABSTOP controls.
    QWidget* previousTabStop = nullptr;
    std::vector<QWidget*> groupBoxes;
    for (const DialogControl& c : tmpl.controls) {
        QWidget* widget = nullptr;
        if (c.kind == ControlClass::Button) {
            const DWORD type = c.style & BS_TYPEMASK;
            if (type == BS_AUTOCHECKBOX) {
                widget = new QCheckBox(FromLocal(c.text), m_pWindow);
            } else if (type == BS_GROUPBOX) {
                auto* box = new QGroupBox(FromLocal(c.text), m_pWindow);
                // A group box only frames the controls under it.
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                groupBoxes.push_back(box);
                widget = box;
            } else {
                auto* button = new QPushButton(FromLocal(c.text), m_pWindow);
                // Every push button may become the default while it has focus. Only
                // BS_DEFPUSHBUTTON starts as the default, which is the button Enter presses.
                button->setAutoDefault(true);
                button->setDefault(type == BS_DEFPUSHBUTTON);
                widget = button;
            }
            // Check boxes also send their id on each click, so a derived dialog can react to the
            // toggle in OnCmdMsg.
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                const int id = c.id;
                QObject::connect(button, &QAbstractButton::clicked, m_pWindow, [this, id] {
                    AfxGuard([&] { OnCmdMsg(static_cast<UINT>(id), nullptr); });
                });
            }
        } else if (c.kind == ControlClass::Edit) {
            auto* edit = new QLineEdit(m_pWindow);
            edit->setFrame((c.style & WS_BORDER) != 0);
            edit->setAlignment((c.style & ES_CENTER) ? Qt::AlignCenter : Qt::AlignLeft);
            widget = edit;
        } else if (c.kind == ControlClass::Link) {
            auto* link = new QLabel(m_pWindow);
            link->setTextFormat(Qt::RichText);
            // The text is HTML-escaped so characters such as & or < show as written; activating
            // the link sends the control's id.
            link->setText("<a href=\"#\">" + FromLocal(c.text).toHtmlEscaped() + "</a>");
            link->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
            const int id = c.id;
            QObject::connect(link, &QLabel::linkActivated, m_pWindow, [this, id] {
                AfxGuard([&] { OnCmdMsg(static_cast<UINT>(id), nullptr); });
            });
            widget = link;
        } else {
            auto* label = new QLabel(m_pWindow);
            const DWORD type = c.style & SS_TYPEMASK;
            if (type == SS_ICON) {
                label->setPixmap(AfxLoadIcon(c.iconId).pixmap(32, 32));
            } else {
                label->setText(FromLocal(c.text));
                label->setAlignment((type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignTop);
            }
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
        }
        QRect rect = MapDialogRect(font, c.x, c.y, c.cx, c.cy);
        if ((c.kind == ControlClass::Static) && (c.style & SS_TYPEMASK) == SS_ICON) {
            rect.setSize(QSize(32, 32));  // an icon control takes the icon's size
        }
        widget->setGeometry(rect);
        // Controls without WS_VISIBLE are hidden; the others show with the window.
        widget->setEnabled((c.style & WS_DISABLED) == 0);
        if (!(c.style & WS_VISIBLE))
            widget->setVisible(false);
        if (c.style & WS_TABSTOP) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop)
                QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else {
            // An edit without a tab stop can still be clicked into.
            widget->setFocusPolicy(c.kind == ControlClass::Edit ? Qt::ClickFocus : Qt::NoFocus);
        }
        // Every control is recorded, ids of -1 included, though GetDlgItem never returns those.
        m_controls.push_back(Control{c.id, widget});
    }
    // Lowered last, so group boxes sit beneath the controls they frame, even those created before
    // them.
    for (QWidget* box : groupBoxes)
        box->lower();
}

// Returns -1 if no template has the id; otherwise it returns the code passed to EndDialog.
INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = AfxFindDialog(m_nIDTemplate);
    if (!tmpl)
        return -1;
    QWidget* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // Declared before running, so running is destroyed first and m_pWindow is cleared before the
    // QDialog goes.
    Window window(*this, parent);
    // While the dialog runs, and however it ends (an exception from a handler included).
    struct Running {
        CDialog& dlg;
        Running(CDialog& d, QDialog& w) : dlg(d) {
            dlg.m_pWindow = &w;
            ModalStack().push_back(&dlg);
        }
        ~Running() {
            ModalStack().pop_back();
            dlg.m_controls.clear();
            dlg.m_pWindow = nullptr;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(*this, window);
    Build(*tmpl);
    // An override that returns FALSE keeps whatever focus it set. Otherwise the first control that
    // is tab-focusable, visible and enabled gets focus.
    if (OnInitDialog()) {
        for (const Control& c : m_controls) {
            if (c.widget->focusPolicy() & Qt::TabFocus && c.widget->isVisibleTo(&window) &&
                c.widget->isEnabled()) {
                c.widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return window.exec();
}

// DDX_Control attachments happen here, so an override must call this before it uses its controls.
BOOL CDialog::OnInitDialog() {
    CDataExchange dx(this);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Does nothing when the dialog isn't running.
void CDialog::EndDialog(int nResult) {
    if (m_pWindow)
        m_pWindow->done(nResult);
}

// -1 marks controls without an id, so it never matches; otherwise the first control with the id
// wins.
QWidget* CDialog::GetDlgItem(int nID) const {
    if (nID == -1)
        return nullptr;
    for (const Control& c : m_controls) {
        if (c.id == nID)
            return c.widget;
    }
    return nullptr;
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(nIDButton));
    return button && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

bool CDialog::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CCmdTarget::OnCmdMsg(nID, pCmdUI);
}
